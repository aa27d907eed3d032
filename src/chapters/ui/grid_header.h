#pragma once

#include <QHeaderView>

namespace chapters::ui {

// A header of several levels: each column title is split at "|", one part
// per level, and equal neighbouring parts (with equal parts above them) are
// drawn as one merged cell. A title with fewer parts fills the levels below
// with its last part.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    QStringList parts(int logicalIndex) const;
    int levels() const;
    int levelHeight() const;
    // Whether sections a and b show the same text down to `level`.
    bool sameUpTo(int a, int b, int level) const;
};

} // namespace chapters::ui
