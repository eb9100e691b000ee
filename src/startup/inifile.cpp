#include "inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vel::ini {
namespace {

const QByteArray kBom("\xEF\xBB\xBF");
const QByteArray kCrLf("\r\n");

// The profile reader's notion of a blank: white space and Ctrl-Z.
bool isBlank(QChar c) { return c.isSpace() || c.unicode() == 0x1A; }

QString trimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

// One line of the file: its bytes and the line end that followed them (empty
// for a last line without one), so untouched lines are written back as read.
struct Line {
    QByteArray text;
    QByteArray eol;
};

struct Document {
    QByteArray bom;
    QList<Line> lines;
};

Document split(QByteArray data)
{
    Document doc;
    if (data.startsWith(kBom)) {
        doc.bom = kBom;
        data.remove(0, kBom.size());
    }
    qsizetype pos = 0;
    while (pos < data.size()) {
        qsizetype nl = data.indexOf('\n', pos);
        Line line;
        if (nl < 0) {
            line.text = data.mid(pos);
            pos = data.size();
        } else {
            qsizetype end = nl;
            if (end > pos && data.at(end - 1) == '\r')
                --end;
            line.text = data.mid(pos, end - pos);
            line.eol = data.mid(end, nl + 1 - end);
            pos = nl + 1;
        }
        doc.lines.append(line);
    }
    return doc;
}

QByteArray join(const Document &doc)
{
    QByteArray out = doc.bom;
    for (const Line &l : doc.lines)
        out += l.text + l.eol;
    return out;
}

enum class Kind { Blank, Section, Key };

struct Parsed {
    Kind kind = Kind::Blank;
    QString name;  // section or key name
    QString value; // key value (blanks around it removed)
    bool hasValue = false;
};

Parsed parse(const QByteArray &bytes)
{
    Parsed p;
    const QString s = trimBlanks(QString::fromUtf8(bytes));
    if (s.isEmpty())
        return p;
    if (s.startsWith(QLatin1Char('['))) {
        const qsizetype close = s.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            p.kind = Kind::Section;
            p.name = s.mid(1, close - 1);
            return p;
        }
    }
    p.kind = Kind::Key;
    const qsizetype eq = s.indexOf(QLatin1Char('='));
    if (eq < 0) {
        p.name = s; // a key without '=' has no value: reads give the default
        return p;
    }
    p.name = trimBlanks(s.left(eq));
    p.value = trimBlanks(s.mid(eq + 1));
    p.hasValue = true;
    return p;
}

bool sameName(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Where a section and a key sit in the document.
struct Location {
    qsizetype sectionLine = -1; // the "[section]" line
    qsizetype lastContent = -1; // last non-blank line of the section
    qsizetype keyLine = -1;     // the key's line
    Parsed key;
};

Location locate(const Document &doc, const QString &section, const QString &key)
{
    Location loc;
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        const Parsed p = parse(doc.lines.at(i).text);
        if (p.kind == Kind::Section) {
            if (loc.sectionLine >= 0)
                break; // the next section: only the first matching one counts
            if (sameName(p.name, section)) {
                loc.sectionLine = i;
                loc.lastContent = i;
            }
            continue;
        }
        if (loc.sectionLine < 0 || p.kind == Kind::Blank)
            continue;
        loc.lastContent = i;
        if (loc.keyLine < 0 && sameName(p.name, key)) {
            loc.keyLine = i;
            loc.key = p;
        }
    }
    return loc;
}

// A value enclosed in matching quotes is read without them.
QString stripQuotes(const QString &v)
{
    if (v.size() >= 2 && (v.front() == QLatin1Char('\'') || v.front() == QLatin1Char('"')) && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

QString removeTrailingSpaces(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// At most n characters, never ending in the first half of a surrogate pair.
QString leftChars(const QString &s, qsizetype n)
{
    if (n <= 0)
        return QString();
    if (s.size() <= n)
        return s;
    if (s.at(n - 1).isHighSurrogate())
        --n;
    return s.left(n);
}

// Text in a wide encoding (UTF-16 or UTF-32): a byte-order mark, or a NUL
// byte in the first character (ASCII text in UTF-16 without a mark). A NUL
// further on is a character of a value, removed when it is read.
bool isWideText(const QByteArray &data)
{
    return data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")
        || (data.size() >= 2 && (data.at(0) == '\0' || data.at(1) == '\0'));
}

bool readDocument(const QString &fileName, Document &doc)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = f.readAll();
    if (isWideText(data))
        return false;
    doc = split(data);
    return true;
}

// A file whose mode gives nobody the right to write it is read-only, also
// for a user (root) whose rights ignore the mode.
bool modeIsReadOnly(const QString &fileName)
{
    const QFile::Permissions p = QFile::permissions(fileName);
    return !(p & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther)) || !QFileInfo(fileName).isWritable();
}

WriteFailure failureOf(int error)
{
    return error == ENOSPC || error == EDQUOT ? WriteFailure::DiskFull : WriteFailure::Other;
}

bool fail(WriteResult *result, WriteFailure failure, const QString &detail)
{
    if (result) {
        result->failure = failure;
        result->detail = detail;
    }
    return false;
}

// Writes `bytes` to a new file beside `fileName`, checks every write, flushes
// it to the disk and only then renames it over `fileName`; on any failure the
// new file is removed and `fileName` is left as it was.
bool replaceDurably(const QString &fileName, const QByteArray &bytes, mode_t mode, WriteResult *result)
{
    const QByteArray target = QFile::encodeName(fileName);
    const QByteArray temp = target + ".new";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        const int e = errno;
        return fail(result, failureOf(e),
                    QString::fromLocal8Bit(temp) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(e)));
    }
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    int error = 0;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        p += n;
        left -= n;
    }
    if (!error && ::fchmod(fd, mode) != 0)
        error = errno;
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temp.constData(), target.constData()) != 0)
        error = errno;
    if (error) {
        ::unlink(temp.constData());
        return fail(result, failureOf(error),
                    QString::fromLocal8Bit(target) + QStringLiteral(": ")
                        + QString::fromLocal8Bit(std::strerror(error)));
    }
    // The rename itself reaches the disk with the folder.
    const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace

QString getPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue, int bufferSize,
                                const QString &fileName)
{
    QString value = removeTrailingSpaces(defaultValue);
    Document doc;
    if (readDocument(fileName, doc)) {
        const Location loc = locate(doc, trimBlanks(section), trimBlanks(key));
        if (loc.keyLine >= 0 && loc.key.hasValue)
            value = loc.key.value;
    }
    return leftChars(stripQuotes(value), bufferSize - 1);
}

bool writePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &fileName, WriteResult *result)
{
    if (result)
        *result = WriteResult{};
    const QString sectionName = trimBlanks(section);
    const QString keyName = trimBlanks(key);
    if (sectionName.isEmpty() || keyName.isEmpty())
        return fail(result, WriteFailure::Other, QStringLiteral("empty section or key name"));

    Document doc;
    const bool exists = QFileInfo::exists(fileName);
    if (exists && !readDocument(fileName, doc))
        return fail(result, WriteFailure::Unreadable, fileName);

    const Location loc = locate(doc, sectionName, keyName);
    if (loc.keyLine >= 0) {
        if (loc.key.hasValue && loc.key.value == value)
            return true; // nothing changes: the file is not touched
        Line &line = doc.lines[loc.keyLine];
        line.text = (loc.key.name + QLatin1Char('=') + value).toUtf8();
        if (line.eol.isEmpty())
            line.eol = kCrLf;
    } else if (loc.sectionLine >= 0) {
        Line &after = doc.lines[loc.lastContent];
        if (after.eol.isEmpty())
            after.eol = kCrLf;
        doc.lines.insert(loc.lastContent + 1, Line{(keyName + QLatin1Char('=') + value).toUtf8(), kCrLf});
    } else {
        if (!doc.lines.isEmpty() && doc.lines.last().eol.isEmpty())
            doc.lines.last().eol = kCrLf;
        doc.lines.append(Line{(QLatin1Char('[') + sectionName + QLatin1Char(']')).toUtf8(), kCrLf});
        doc.lines.append(Line{(keyName + QLatin1Char('=') + value).toUtf8(), kCrLf});
    }

    // A file the site made read-only stays as it is.
    if (exists && modeIsReadOnly(fileName))
        return fail(result, WriteFailure::ReadOnly, fileName);
    mode_t mode = 0644;
    if (exists) {
        struct stat st;
        if (::stat(QFile::encodeName(fileName).constData(), &st) == 0)
            mode = st.st_mode & 07777;
    }
    return replaceDurably(fileName, join(doc), mode, result);
}

bool checkProfileFile(const QString &fileName, int *line, QString *reason)
{
    auto fault = [&](int n, const QString &why) {
        if (line)
            *line = n;
        if (reason)
            *reason = why;
        return false;
    };
    QFile f(fileName);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return fault(1, f.errorString());
    const QByteArray data = f.readAll();
    if (isWideText(data))
        return fault(1, QStringLiteral("UTF-8 텍스트가 아닙니다 (UTF-16 등)"));
    const Document doc = split(data);
    bool inSection = false;
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        const int n = int(i + 1);
        const QByteArray &bytes = doc.lines.at(i).text;
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = trimBlanks(utf8(bytes));
        if (utf8.hasError())
            return fault(n, QStringLiteral("UTF-8 텍스트가 아닙니다"));
        if (text.isEmpty() || text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#')))
            continue;
        const Parsed p = parse(bytes);
        if (text.startsWith(QLatin1Char('[')) && p.kind != Kind::Section)
            return fault(n, QStringLiteral("섹션 줄에 \"]\"가 없습니다"));
        if (p.kind == Kind::Section) {
            inSection = true;
            continue;
        }
        if (!inSection)
            return fault(n, QStringLiteral("섹션 앞에 키가 있습니다"));
    }
    return true;
}

QString readSetting(const QString &section, const QString &key, const QString &defaultValue, const QString &fileName)
{
    // The buffer holds the value, a NUL and the rest of its 255 blanks; NULs
    // are removed and the blanks trimmed away.
    QString buffer(kSettingBufferSize, QLatin1Char(' '));
    const QString value = getPrivateProfileString(section, key, defaultValue, kSettingBufferSize, fileName);
    buffer.replace(0, value.size() + 1, value + QChar(0));
    buffer.remove(QChar(0));
    qsizetype b = 0, e = buffer.size();
    while (b < e && buffer.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && buffer.at(e - 1) == QLatin1Char(' '))
        --e;
    return buffer.mid(b, e - b);
}

} // namespace vel::ini
