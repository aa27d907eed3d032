#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace bench {

struct Locality
{
    QString name;
    QString siruta;
    int weight; // share of the commune's households
};

// Word pools of the generated register: a commune of five villages and the
// names, streets and documents one meets in its register.
struct RegisterTexts
{
    QList<Locality> localities;
    QStringList surnames;
    QStringList maleNames;
    QStringList femaleNames;
    QStringList streets;
    QStringList counties;
    QStringList towns;
    QStringList companies;
    QStringList propertyActs;
    QStringList fieldBlocks;
    QStringList buildings;
    QStringList mentions;
    QStringList logActions;
    QStringList users;
    QStringList certificateKinds;
    QStringList certificatePurposes;

    static const RegisterTexts& get();
};

} // namespace bench
