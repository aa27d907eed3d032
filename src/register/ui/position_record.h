#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace reg::ui {

// One row of the register window's positions list: every column of
// Identificare, the volume's LOCALIT, TIPRA, SIRUTA, VOLUM, NRFILE and
// POZSTART, and the computed NUMEAF and ADRESAAF. Column names are upper
// case.
class PositionRecord
{
public:
    PositionRecord() = default;
    PositionRecord(std::shared_ptr<const QStringList> columns, QVariantList values);

    bool isNull() const { return !m_columns; }
    QVariant value(const QString& column) const;
    // The value as text, trimmed; empty for NULL.
    QString text(const QString& column) const;

    qint64 idid() const { return value(QStringLiteral("IDID")).toLongLong(); }
    qint64 idvol() const { return value(QStringLiteral("IDVOL")).toLongLong(); }
    qint64 position() const { return value(QStringLiteral("POZ")).toLongLong(); }
    QString locality() const { return text(QStringLiteral("LOCALIT")); }
    int type() const { return value(QStringLiteral("TIPRA")).toInt(); }
    qint64 volume() const { return value(QStringLiteral("VOLUM")).toLongLong(); }

private:
    std::shared_ptr<const QStringList> m_columns;
    QVariantList m_values;
};

} // namespace reg::ui
