/*
 * Checks choosing and removing the Cap.11 building photo through SetBuildingPhoto and
 * RemoveBuildingPhoto. Each call updates the page it is given and stores the path for that page's
 * household and year. Each success adds one history line. The fixture's year decides which year's
 * record a page reads and writes.
 */
#include "chapter_fixture.h"
#include "chapters/building_photo.h"
#include "test_registry.h"

#include <QTest>

using namespace chapters;

class BuildingPhotoTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // One photo per year, with its line of history; removing it keeps the
    // other years' photos.
    void chooseAndRemove()
    {
        fixture::ChapterFolder f;
        ChapterPage page = f.page("11");
        QString error;
        QVERIFY2(SetBuildingPhoto(f.db, f.context, &page, "/poze/casa \"veche\".jpg", &error),
                 qPrintable(error));
        QCOMPARE(page.photo(), "/poze/casa \"veche\".jpg");
        QCOMPARE(f.page("11").photo(), "/poze/casa \"veche\".jpg");
        // Pages loaded from here on belong to 2012, so the 2011 photo must not show on them.
        f.year = 2012;
        ChapterPage next = f.page("11");
        QCOMPARE(next.photo(), "");
        QVERIFY(SetBuildingPhoto(f.db, f.context, &next, "/poze/2012.jpg", &error));
        QVERIFY2(RemoveBuildingPhoto(f.db, f.context, &next, &error), qPrintable(error));
        QCOMPARE(f.page("11").photo(), "");
        f.year = 2011;
        QCOMPARE(f.page("11").photo(), "/poze/casa \"veche\".jpg");
        QCOMPARE(f.history(), (QStringList{"Alegere Poza Parcela Cap.11 Sat TIP 1 Vol.3 Poz.7",
                                           "Alegere Poza Parcela Cap.11 Sat TIP 1 Vol.3 Poz.7",
                                           "Stergere Poza Cap.11 Sat TIP 1 Vol.3 Poz.7"}));
    }

    // A path the field cannot hold is refused, not stored cut.
    void pathTooLong()
    {
        fixture::ChapterFolder f;
        ChapterPage page = f.page("11");
        QString error;
        // The path is 241 characters long: a slash followed by 240 letters.
        QVERIFY(!SetBuildingPhoto(f.db, f.context, &page, "/" + QString(240, u'p'), &error));
        QVERIFY(!error.isEmpty());
        // A refused path leaves both the page's own photo and the table unchanged.
        QCOMPARE(page.photo(), "");
        QCOMPARE(f.history(), QStringList());
    }
};

ZAVOK_TEST(BuildingPhotoTest)
#include "building_photo_test.moc"
