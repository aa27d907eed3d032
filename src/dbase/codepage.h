#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <string>

namespace dbase {

// A single-byte code page of a dBase table, converted through lookup tables
// so that reading a field does not go through QString. Text in files is
// blank-padded; the program holds UTF-8 (SQL) or QString.
class CodePage
{
public:
    // The code page named by the header's language driver byte; Windows-1250
    // when the byte is 0 or unknown, as the data of Romanian councils is.
    static const CodePage& forLanguageDriver(quint8 driver);
    static const CodePage& windows1250();

    QByteArray name() const { return m_name; }

    // Appends the UTF-8 form of the bytes.
    void appendUtf8(std::string& out, const char* bytes, int length) const;
    QString toUnicode(const char* bytes, int length) const;
    // Bytes of the text in this code page; characters it lacks become '?'
    // after ș/ț (comma below) are mapped to ş/ţ.
    QByteArray fromUnicode(const QString& text) const;
    QByteArray fromUtf8(const char* utf8, int length) const;

private:
    explicit CodePage(const QByteArray& name);

    QByteArray m_name;
    std::array<QString, 256> m_unicode;
    std::array<std::string, 256> m_utf8;
    std::array<bool, 256> m_ascii{};
};

} // namespace dbase
