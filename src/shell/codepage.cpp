/*
 * Converts text to and from Windows-1250 bytes through Qt's string codecs, falling back to Latin-1
 * when the platform has no such codec.
 */
#include "shell/codepage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace shell {

namespace {

constexpr auto kCodec = "windows-1250";

// Applied before encoding in both encoding paths, so comma-below letters never reach the encoder.
QString withCedillas(QString text)
{
    text.replace(QChar(0x0218), QChar(0x015E)); // Ș -> Ş
    text.replace(QChar(0x0219), QChar(0x015F)); // ș -> ş
    text.replace(QChar(0x021A), QChar(0x0162)); // Ț -> Ţ
    text.replace(QChar(0x021B), QChar(0x0163)); // ț -> ţ
    return text;
}

} // namespace

QByteArray ToWindows1250(const QString& text)
{
    QStringEncoder encoder(kCodec);
    if (!encoder.isValid()) {
        return withCedillas(text).toLatin1();
    }
    return encoder.encode(withCedillas(text));
}

QString FromWindows1250(const QByteArray& bytes)
{
    QStringDecoder decoder(kCodec);
    if (!decoder.isValid()) {
        return QString::fromLatin1(bytes);
    }
    return decoder.decode(bytes);
}

} // namespace shell
