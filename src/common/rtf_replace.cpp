/*
 * Builds an RTF document from a template file and keys. ChooseDest picks the output path; BeginDoc
 * writes the template's header lines; AddKey collects keys for the next AppendBody, which writes
 * filled copies of the body lines and then drops the keys; EndDoc appends the closing line;
 * OpenDoc shows the result. Keys are converted to code page 1250 bytes and values go through
 * rtfValue. The template is read again on each BeginDoc and AppendBody.
 */
#include "common/rtf_replace.h"

#include "common/rtf_value.h"
#include "dbase/codepage.h"
#include "platform/shell_open.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace common {

namespace {

// Every written line ends with CR LF, including the last.
const QByteArray lineEnd = QByteArrayLiteral("\r\n");

void setError(QString* error, const QString& message)
{
    if (error) {
        *error = message;
    }
}

QByteArray joinLines(const QList<QByteArray>& lines)
{
    QByteArray text;
    for (const QByteArray& line : lines) {
        text += line + lineEnd;
    }
    return text;
}

bool writeFile(const QString& path, QIODevice::OpenMode mode, const QByteArray& text, QString* error)
{
    QFile file(path);
    // A short write or a failed flush counts as a failure, just as a failed open does.
    if (!file.open(mode) || file.write(text) != text.size() || !file.flush()) {
        setError(error, QStringLiteral("Nu pot scrie in ") + path);
        return false;
    }
    return true;
}

QByteArray bytes1250(const QString& text)
{
    return dbase::CodePage::windows1250().fromUnicode(text);
}

} // namespace

bool TRTFReplace::ChooseDest(const QString& prefix)
{
    // Tries prefix0.rtf to prefix99.rtf in order.
    for (int n = 0; n <= 99; ++n) {
        const QString path = prefix + QString::number(n) + QStringLiteral(".rtf");
        // A file still open in the word processor would be deleted here
        // while the user goes on seeing the old document under its name.
        if (platform::isOpenForEditing(path)) {
            continue;
        }
        const QFileInfo file(path);
        // A dangling symbolic link reports that it does not exist, so it is removed rather than
        // written through.
        if ((!file.exists() && !file.isSymLink()) || QFile::remove(path)) {
            m_dest = path;
            return true;
        }
    }
    return false;
}

bool TRTFReplace::readTemplate(RtfTemplate* parts, QString* error) const
{
    if (m_source.isEmpty() || !QFileInfo(m_source).isFile()) {
        setError(error, QStringLiteral("Matrita ") + m_source + QStringLiteral(" nu exista!"));
        return false;
    }
    QFile file(m_source);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("Nu pot citi ") + m_source);
        return false;
    }
    const QByteArray text = file.readAll();
    if (text.isEmpty()) {
        setError(error, QStringLiteral("Matrita ") + m_source + QStringLiteral(" este goala!"));
        return false;
    }
    // The template must split into parts; splitRtfTemplate rejects one without a paragraph.
    if (!splitRtfTemplate(text, parts)) {
        setError(error, QStringLiteral("Matrita ") + m_source + QStringLiteral(" nu are niciun paragraf!"));
        return false;
    }
    return true;
}

bool TRTFReplace::BeginDoc(QString* error)
{
    // Keys from an earlier document never carry over into this one.
    m_keys.clear();
    if (m_dest.isEmpty()) {
        setError(error, QStringLiteral("Nu am unde scrie documentul."));
        return false;
    }
    RtfTemplate parts;
    if (!readTemplate(&parts, error)) {
        // A bad template also deletes any earlier document at the destination, so a stale file is
        // not left under that name.
        QFile::remove(m_dest);
        return false;
    }
    // Truncates, so the document starts over with the header alone.
    return writeFile(m_dest, QIODevice::WriteOnly | QIODevice::Truncate, joinLines(parts.headerLines), error);
}

void TRTFReplace::AddKey(const QString& key, const QString& value)
{
    m_keys.add(bytes1250(key), rtfValue(value));
}

bool TRTFReplace::appendLines(const QList<QByteArray>& lines, QString* error) const
{
    // Appending to a document BeginDoc never made would leave one without
    // its header.
    if (!QFileInfo(m_dest).isFile()) {
        setError(error, QStringLiteral("Documentul ") + m_dest + QStringLiteral(" nu exista!"));
        return false;
    }
    return writeFile(m_dest, QIODevice::WriteOnly | QIODevice::Append, joinLines(lines), error);
}

bool TRTFReplace::AppendBody(int copies, QString* error)
{
    RtfTemplate parts;
    if (!readTemplate(&parts, error)) {
        m_keys.clear();
        return false;
    }
    QList<QByteArray> lines;
    for (int copy = 1; copy <= copies; ++copy) {
        if (copy > 1) {
            // Copies after the first are preceded by a page break. With copies at 0 or below,
            // nothing is appended.
            lines.append(QByteArrayLiteral("\\page"));
        }
        for (const QByteArray& line : parts.bodyLines) {
            // Each fill starts its value counters afresh, so every copy gets the same values.
            lines.append(m_keys.fill(line));
        }
    }
    // Keys are dropped after each body, even if the append below fails; the next body needs new
    // AddKey calls.
    m_keys.clear();
    return appendLines(lines, error);
}

bool TRTFReplace::EndDoc(QString* error)
{
    // Keys are dropped whether or not the closing line can be written.
    m_keys.clear();
    return appendLines({QByteArrayLiteral("}")}, error);
}

bool TRTFReplace::OpenDoc(QString* error) const
{
    // A bare name would be looked for in whatever the current folder is.
    if (!QDir::fromNativeSeparators(m_dest).contains(u'/') || !QFileInfo(m_dest).isFile()) {
        setError(error, QStringLiteral("Fisierul ") + m_dest + QStringLiteral(" nu exista!"));
        return false;
    }
    return platform::openWithShell(m_dest, error);
}

} // namespace common
