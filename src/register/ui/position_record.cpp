/*
 * Looks up a row's values by column name, upper-casing the name first and searching a column list
 * that all rows of one listing share; unknown columns and a default-built record give a null
 * value.
 */
#include "register/ui/position_record.h"

namespace reg::ui {

PositionRecord::PositionRecord(std::shared_ptr<const QStringList> columns, QVariantList values)
    : m_columns(std::move(columns)), m_values(std::move(values))
{
}

QVariant PositionRecord::value(const QString& column) const
{
    if (!m_columns) {
        return {};
    }
    const qsizetype at = m_columns->indexOf(column.toUpper());
    return at < 0 ? QVariant() : m_values.value(at);
}

QString PositionRecord::text(const QString& column) const
{
    const QVariant v = value(column);
    // A NULL value and a missing column both give empty text, so callers cannot tell them apart.
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace reg::ui
