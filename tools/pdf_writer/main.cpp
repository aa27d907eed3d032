// zavok-pdf: turns a Markdown document of docs/ into a PDF with Qt's own
// writer, at build time. Pictures are found beside the document.
//
//   zavok-pdf SOURCE.md TARGET.pdf "TITLE"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <cstdio>

namespace {

// The pictures, read from beside the document; one wider than the page's
// text is shown at the text's width.
void placePictures(QTextDocument& document, const QDir& folder)
{
    constexpr qreal kMaxWidth = 460; // the A4 text width at the layout's 96 dpi
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            if (!image.isValid()) {
                continue;
            }
            const QImage picture(folder.filePath(image.name()));
            if (picture.isNull()) {
                std::fprintf(stderr, "zavok-pdf: no picture %s\n", qPrintable(image.name()));
                continue;
            }
            document.addResource(QTextDocument::ImageResource, QUrl(image.name()), picture);
            if (picture.width() <= kMaxWidth) {
                continue;
            }
            image.setWidth(kMaxWidth);
            image.setHeight(kMaxWidth * picture.height() / picture.width());
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(image);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // No screen is needed to write a PDF.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: zavok-pdf SOURCE.md TARGET.pdf TITLE\n");
        return 2;
    }
    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "zavok-pdf: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QTextDocument document;
    document.setBaseUrl(QUrl::fromLocalFile(QFileInfo(args.at(1)).absolutePath() + QLatin1Char('/')));
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    document.setDefaultStyleSheet(QStringLiteral("h1 { color: #1d4f2a; } h2 { color: #1d4f2a; }"));
    document.setMarkdown(QString::fromUtf8(source.readAll()));
    placePictures(document, QFileInfo(args.at(1)).absoluteDir());

    QPdfWriter pdf(args.at(2));
    pdf.setTitle(args.at(3));
    pdf.setCreator(QStringLiteral("Zavok 2010"));
    pdf.setResolution(300);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 16, 18, 16),
                                  QPageLayout::Millimeter));
    // print() lays the text out on the writer's pages and numbers them.
    document.print(&pdf);
    return QFileInfo(args.at(2)).size() > 0 ? 0 : 1;
}
