#pragma once
// Windows-style profile files ("[section]" lines and "key=value" lines), read
// and written the way the Windows profile functions do it, so a conf.ini
// copied from or to a Windows terminal behaves the same:
//  - section and key names match without regard to case; the first matching
//    section and, in it, the first matching key win;
//  - blanks around a section name, around a key and around its value are
//    ignored; a value enclosed in matching single or double quotes loses them;
//  - a value stays one text, commas and all ("host,1433");
//  - a write replaces the key's value in place, or adds the key at the end of
//    its section, or adds the section at the end of the file, or creates the
//    file; every other line of the file is kept byte for byte.
// Files are UTF-8 (the system code page here; a leading byte-order mark is
// skipped and kept). Lines are read ending in CR LF or LF; written lines end
// in CR LF.

#include <QString>

namespace vel::ini {

// GetPrivateProfileString: the value of `key` in `section` of `fileName`, or
// `defaultValue` (its trailing blanks removed) when the file, the section or
// the key is missing. At most bufferSize - 1 characters are returned, as a
// buffer of `bufferSize` characters holds them followed by a NUL.
QString getPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue, int bufferSize,
                                const QString &fileName);

// Why a write did not happen.
enum class WriteFailure {
    None,
    ReadOnly,   // no write bit in the file's mode (judged so for root too)
    Unreadable, // the file cannot be read, or is not a UTF-8 profile file
    DiskFull,   // no space left (or over quota) while writing the new file
    Other,      // any other failure to create, write, flush or rename
};
struct WriteResult {
    WriteFailure failure = WriteFailure::None;
    QString detail; // the system's words, for the error log
};

// WritePrivateProfileString: sets `key` in `section` of `fileName` to `value`.
// False when the file cannot be read or written (a file whose mode has no
// write bit stays as it is, also for root; so does a file that is not UTF-8
// text, e.g. UTF-16). The new contents go to a file beside it, which is
// written, checked and flushed to the disk before it is renamed over the old
// one: a failed write, a full disk or a power cut leaves the old file.
bool writePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &fileName, WriteResult *result = nullptr);

// A profile file the reader can take as it stands: UTF-8 text (no UTF-16 or
// other NUL-holding encoding), every "[" line closed by "]", and no key
// before the first section. Blank lines and comment lines (";", "#") may
// stand anywhere. A missing file is fine. On a fault: false, `line` the
// 1-based line (1 for the encoding) and `reason` what is wrong with it.
bool checkProfileFile(const QString &fileName, int *line, QString *reason);

// How the terminal reads one setting: a buffer of 255 blanks filled by
// getPrivateProfileString with a buffer size of 255, NUL characters removed,
// leading and trailing blanks trimmed. Values are cut to 254 characters.
QString readSetting(const QString &section, const QString &key, const QString &defaultValue, const QString &fileName);

constexpr int kSettingBufferSize = 255;

} // namespace vel::ini
