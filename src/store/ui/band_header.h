#pragma once

#include <QHeaderView>

namespace store::ui {

// A horizontal header of two rows: a band title over a run of columns, each
// with its own title below; the other columns take both rows.
class BandHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit BandHeader(QWidget* parent = nullptr);

    void setBand(int first, int last, const QString& title);
    QString bandTitle() const { return m_title; }
    int bandFirst() const { return m_first; }
    int bandLast() const { return m_last; }

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    bool inBand(int logicalIndex) const { return logicalIndex >= m_first && logicalIndex <= m_last; }

    int m_first = -1;
    int m_last = -1;
    QString m_title;
};

} // namespace store::ui
