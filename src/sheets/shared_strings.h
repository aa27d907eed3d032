#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <pugixml.hpp>

namespace sheets {

// The workbook's table of texts (xl/sharedStrings.xml). Cells written by the
// program carry their text inline, so the table is only read.
class SharedStrings
{
public:
    bool load(const QByteArray& xml, QString* error);
    int size() const { return int(m_texts.size()); }
    // Empty for an index outside the table.
    QString text(int index) const { return m_texts.value(index); }

private:
    QStringList m_texts;
};

// The text of a rich or plain text element (<si>, <is>): its <t> and the
// <t> of its runs, without the phonetic guides.
QString richText(const pugi::xml_node& node);

} // namespace sheets
