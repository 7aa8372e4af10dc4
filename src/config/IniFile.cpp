/*
 * Keeps an INI file as its list of raw lines, each with its own line break, and answers every read
 * by scanning them. findKey walks the section headers to the key's line, and sectionEnd finds
 * where a new key is inserted. Writes replace one line or insert new ones. save() joins the lines
 * again, putting back the byte order mark and the original breaks. Reads turn the value text into
 * integers, booleans or numbers, and fall back on the caller's default.
 */
#include "config/IniFile.h"

#include "config/TextHelpers.h"
#include "platform/AppError.h"

#include <QFile>
#include <QSaveFile>

namespace {

const QByteArray byteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// Takes the text up to the first ] after a leading [, so "[ Store ] ; note" gives "Store". A line
// with [ but no ] is not a header.
std::optional<QString> sectionName(const QString &line)
{
    const QString trimmed = line.trimmed();
    const qsizetype close = trimmed.indexOf(u']');
    if (!trimmed.startsWith(u'[') || close < 0)
        return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

// Strips one pair of matching quotes, so "x" gives x while 'a" and a lone quote stay as they are.
QString withoutQuotes(const QString &value)
{
    const bool quoted = value.size() >= 2 && value.front() == value.back()
        && (value.front() == u'"' || value.front() == u'\'');
    return quoted ? value.mid(1, value.size() - 2) : value;
}

struct KeyValue {
    QString key;
    QString value;
};

// A header line that holds = is not a key. The value is trimmed and then unquoted, so Name = "  x
// " gives "  x " with its inner blanks kept.
std::optional<KeyValue> keyValue(const QString &line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0 || sectionName(line))
        return std::nullopt;
    const QString key = line.left(equals).trimmed();
    if (key.isEmpty())
        return std::nullopt;
    return KeyValue{key, withoutQuotes(line.mid(equals + 1).trimmed())};
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Decimal text beyond the int range, or more than eight hex digits, fails to convert, and the
// caller's default is used.
std::optional<int> integerValue(const QString &text)
{
    bool ok = false;
    if (text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        // Eight hex digits fill all 32 bits, so 0xFFFFFFFF is -1.
        const uint value = text.mid(2).toUInt(&ok, 16);
        return ok ? std::optional<int>(static_cast<int>(value)) : std::nullopt;
    }
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

// A missing file leaves no lines, so every read gives its default and save() creates the file. An
// existing file that cannot be opened sets m_unreadable, which makes save() refuse.
IniFile::IniFile(const QString &fileName)
    : m_fileName(fileName)
    , m_lineEnd("\n")
{
    QFile file(fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_unreadable = true;
        return;
    }
    QByteArray bytes = file.readAll();
    m_byteOrderMark = bytes.startsWith(byteOrderMark);
    if (m_byteOrderMark)
        bytes.remove(0, byteOrderMark.size());
    // If any line ends in CRLF, added lines use CRLF as well.
    if (bytes.contains("\r\n"))
        m_lineEnd = "\r\n";
    // Each line keeps its own break, so mixed breaks survive: "a\r\nb" gives a ending in CRLF and
    // b with no break. A file ending in a newline yields no empty last line.
    for (QByteArrayView rest(bytes); !rest.isEmpty();) {
        const qsizetype newline = rest.indexOf('\n');
        QByteArrayView line = newline < 0 ? rest : rest.first(newline);
        rest = newline < 0 ? QByteArrayView() : rest.sliced(newline + 1);
        const bool crlf = newline >= 0 && line.endsWith('\r');
        if (crlf)
            line.chop(1);
        m_lines.append({line.toByteArray(), newline < 0 ? QByteArray() : crlf ? QByteArray("\r\n") : QByteArray("\n")});
    }
}

QString IniFile::lineText(qsizetype index) const
{
    return QString::fromUtf8(m_lines[index].bytes);
}

IniFile::Line IniFile::newLine(const QString &text) const
{
    return {text.toUtf8(), m_lineEnd};
}

// Later headers of the same name are searched too; the first matching key wins.
std::optional<IniFile::KeyLine> IniFile::findKey(const QString &section, const QString &key) const
{
    bool inSection = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString line = lineText(i);
        if (const std::optional<QString> name = sectionName(line)) {
            inSection = sameName(*name, section);
        } else if (inSection) {
            const std::optional<KeyValue> entry = keyValue(line);
            if (entry && sameName(entry->key, key))
                return KeyLine{i, entry->value};
        }
    }
    return std::nullopt;
}

// Returns the index just past the first matching section's last non-blank line, so blank lines
// before the next header stay after an added key. For [A], x=1, a blank line, [B] the result is 2.
std::optional<qsizetype> IniFile::sectionEnd(const QString &section) const
{
    std::optional<qsizetype> end;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString line = lineText(i);
        const std::optional<QString> name = sectionName(line);
        if (name && end)
            break;
        if (name && sameName(*name, section))
            end = i + 1;
        else if (end && !line.trimmed().isEmpty())
            end = i + 1;
    }
    return end;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const std::optional<KeyLine> found = findKey(section, key);
    return found ? found->value : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const std::optional<KeyLine> found = findKey(section, key);
    if (!found)
        return defaultValue;
    return integerValue(found->value).value_or(defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// A missing or empty value gives the default, and so does text that StrToFloat rejects with
// EConvertError.
double IniFile::readFloat(const QString &section, const QString &key, double defaultValue) const
{
    const QString text = readString(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    try {
        return StrToFloat(text);
    } catch (const EConvertError &) {
        return defaultValue;
    }
}

void IniFile::writeString(const QString &section, const QString &key, const QString &text)
{
    // A line break in a value would start new lines that read as other keys.
    const QString value = QString(text).replace(u'\r', u' ').replace(u'\n', u' ');
    // The existing key keeps its own spelling and case, but the blanks around = and any quotes are
    // dropped.
    if (const std::optional<KeyLine> found = findKey(section, key)) {
        const QString line = lineText(found->index);
        m_lines[found->index] = newLine(line.left(line.indexOf(u'=')).trimmed() + u'=' + value);
        return;
    }
    const Line entry = newLine(key + u'=' + value);
    if (const std::optional<qsizetype> end = sectionEnd(section)) {
        m_lines.insert(*end, entry);
        return;
    }
    // A new section is set off by a blank line unless the file is empty or already ends in one.
    if (!m_lines.isEmpty() && !lineText(m_lines.size() - 1).trimmed().isEmpty())
        m_lines.append(newLine(QString()));
    m_lines.append(newLine(u'[' + section + u']'));
    m_lines.append(entry);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString &section, const QString &key, double value)
{
    writeString(section, key, GeneralNumberText(value));
}

void IniFile::save() const
{
    QByteArray bytes = m_byteOrderMark ? byteOrderMark : QByteArray();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        // A last line without a break gets one only when lines follow it now.
        const bool followed = i + 1 < m_lines.size();
        const QByteArray &end = m_lines[i].end;
        bytes += m_lines[i].bytes + (end.isEmpty() && followed ? m_lineEnd : end);
    }
    QSaveFile file(m_fileName);
    // A data folder may allow writing the file but not making files beside it.
    file.setDirectWriteFallback(true);
    // An unreadable file is never opened for writing, and commit() runs only after every byte was
    // written.
    const bool saved = !m_unreadable && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
        && file.commit();
    if (!saved)
        throw AppError(QStringLiteral("Unable to write to ") + m_fileName);
}
