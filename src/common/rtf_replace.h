#pragma once

#include "common/rtf_keys.h"
#include "common/rtf_template.h"

#include <QString>

namespace common {

// Fills an RTF template: the template's header once, then its body as many
// times as asked with every key found in the text replaced by its value, and
// the document's closing brace. Keys are plain text written into the
// template, such as "[Titular]" or ".TOTAL.".
//
// Order of use: setRTFSursa; ChooseDest (or setRTFDest); BeginDoc; AddKey for
// each key; AppendBody; EndDoc; OpenDoc. BeginDoc, AppendBody and EndDoc
// empty the keys, so a caller appending the body again adds them again.
class TRTFReplace
{
public:
    QString RTFSursa() const { return m_source; }
    void setRTFSursa(const QString& path) { m_source = path; }
    QString RTFDest() const { return m_dest; }
    void setRTFDest(const QString& path) { m_dest = path; }

    // Takes prefix + n + ".rtf" for the first n in 0..99 whose file is
    // missing or can be deleted, and is not open in an editor. False, with
    // RTFDest unchanged, when all are taken.
    bool ChooseDest(const QString& prefix);

    // Writes the template's header into RTFDest and empties the keys. False
    // when the template is missing, empty or has no paragraph, or a file
    // cannot be read or written; then no document is left under RTFDest, so
    // a stale one is never taken for the new one.
    bool BeginDoc(QString* error = nullptr);

    // The value is text (see rtfValue); " \par " and "\tab " in it still make
    // a new paragraph and a tab.
    void AddKey(const QString& key, const QString& value);

    // Appends the filled body `copies` times, a page break between copies.
    bool AppendBody(int copies, QString* error = nullptr);

    // Closes the document.
    bool EndDoc(QString* error = nullptr);

    // Opens RTFDest with the desktop's application for its kind. Nothing
    // happens when it is not a path with a folder to an existing file.
    bool OpenDoc(QString* error = nullptr) const;

    void ClearKeys() { m_keys.clear(); }
    const RtfKeys& keys() const { return m_keys; }

private:
    bool readTemplate(RtfTemplate* parts, QString* error) const;
    bool appendLines(const QList<QByteArray>& lines, QString* error) const;

    QString m_source;
    QString m_dest;
    RtfKeys m_keys;
};

} // namespace common
