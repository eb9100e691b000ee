#include "inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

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
    QString name;      // section or key name
    QString value;     // key value (blanks around it removed)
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
        p.name = s;   // a key without '=' has no value: reads give the default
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
    qsizetype sectionLine = -1;   // the "[section]" line
    qsizetype lastContent = -1;   // last non-blank line of the section
    qsizetype keyLine = -1;       // the key's line
    Parsed key;
};

Location locate(const Document &doc, const QString &section, const QString &key)
{
    Location loc;
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        const Parsed p = parse(doc.lines.at(i).text);
        if (p.kind == Kind::Section) {
            if (loc.sectionLine >= 0)
                break;   // the next section: only the first matching one counts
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

bool readDocument(const QString &fileName, Document &doc)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    doc = split(f.readAll());
    return true;
}

} // namespace

QString getPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                int bufferSize, const QString &fileName)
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
                               const QString &fileName)
{
    const QString sectionName = trimBlanks(section);
    const QString keyName = trimBlanks(key);
    if (sectionName.isEmpty() || keyName.isEmpty())
        return false;

    Document doc;
    const bool exists = QFileInfo::exists(fileName);
    if (exists && !readDocument(fileName, doc))
        return false;

    const Location loc = locate(doc, sectionName, keyName);
    if (loc.keyLine >= 0) {
        if (loc.key.hasValue && loc.key.value == value)
            return true;   // nothing changes: the file is not touched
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
    if (exists && !QFileInfo(fileName).isWritable())
        return false;
    const QFile::Permissions permissions = exists ? QFile::permissions(fileName) : QFile::Permissions();
    QSaveFile out(fileName);
    out.setDirectWriteFallback(true);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = join(doc);
    if (out.write(bytes) != bytes.size()) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        return false;
    if (exists)
        QFile::setPermissions(fileName, permissions);
    return true;
}

QString readSetting(const QString &section, const QString &key, const QString &defaultValue,
                    const QString &fileName)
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
