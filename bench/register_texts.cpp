/*
 * Builds, once per process, the fixed word pools that the benchmark register draws its texts from:
 * five localities, each with a code and a weight, and lists of Romanian surnames, given names,
 * streets, places, companies, deeds, field blocks, buildings, remarks, log actions, users, and
 * certificate kinds and purposes. The file-local build() fills every list of a RegisterTexts by
 * value. RegisterTexts::get() keeps the result in a function-local static, so every caller reads
 * the same instance and nothing here changes after the first call.
 */
#include "register_texts.h"

namespace bench {

using namespace Qt::StringLiterals;

namespace {

// Fills every field of a fresh RegisterTexts from literals only, so each call returns exactly the
// same contents.
RegisterTexts build()
{
    RegisterTexts t;
    // Each entry gives name, siruta and weight, in the order of Locality's fields. The weights add
    // up to 100, so each reads as a percentage of households. Drawn with Rng::weighted, they give
    // a draw in 0..99; a draw of 60 goes 60-38=22, then 22-24<0, which picks Lunca Mare.
    t.localities = {{u"Vânători"_s, u"146815"_s, 38},
                    {u"Lunca Mare"_s, u"146824"_s, 24},
                    {u"Pădureni"_s, u"146833"_s, 16},
                    {u"Ştefăneşti"_s, u"146842"_s, 14},
                    {u"Mânăstioara"_s, u"146851"_s, 8}};
    // There are forty-two surnames, in capitals like the given names. Some of them, such as
    // GHEORGHE, DUMITRU and TUDOR, also appear among the male names.
    t.surnames = {
        u"POPESCU"_s,    u"IONESCU"_s,  u"POPA"_s,       u"RADU"_s,    u"DUMITRU"_s,  u"STAN"_s,
        u"STOICA"_s,     u"GHEORGHE"_s, u"MATEI"_s,      u"CIOBANU"_s, u"RUSU"_s,     u"MUNTEANU"_s,
        u"FLOREA"_s,     u"TUDOR"_s,    u"NEAGU"_s,      u"BĂLAN"_s,   u"ŞERBAN"_s,   u"ŢURCANU"_s,
        u"MĂRGINEANU"_s, u"BÂRSAN"_s,   u"CONSTANTIN"_s, u"DIACONU"_s, u"LUNGU"_s,    u"OPREA"_s,
        u"MIHĂILĂ"_s,    u"COSTACHE"_s, u"ANDREI"_s,     u"ENACHE"_s,  u"ZAHARIA"_s,  u"NIŢĂ"_s,
        u"PĂDURARU"_s,   u"CÂRSTEA"_s,  u"AVRAM"_s,      u"BUCUR"_s,   u"CRĂCIUN"_s,  u"DRĂGAN"_s,
        u"FRÂNCU"_s,     u"GAVRILĂ"_s,  u"IORDACHE"_s,   u"LAZĂR"_s,   u"MOLDOVAN"_s, u"PETRESCU"_s};
    // Twenty male and twenty female given names, in capitals to match the surnames.
    t.maleNames = {u"ION"_s,       u"GHEORGHE"_s, u"VASILE"_s,  u"CONSTANTIN"_s, u"NICOLAE"_s,
                   u"DUMITRU"_s,   u"MIHAI"_s,    u"ŞTEFAN"_s,  u"PETRU"_s,      u"ANDREI"_s,
                   u"ALEXANDRU"_s, u"IOAN"_s,     u"COSTEL"_s,  u"MARIN"_s,      u"TUDOR"_s,
                   u"AUREL"_s,     u"VIOREL"_s,   u"CĂTĂLIN"_s, u"GRIGORE"_s,    u"TOADER"_s};
    t.femaleNames = {u"MARIA"_s,       u"ELENA"_s,   u"IOANA"_s,   u"ANA"_s,       u"GEORGETA"_s,
                     u"VASILICA"_s,    u"FLOAREA"_s, u"MIHAELA"_s, u"ŞTEFANIA"_s,  u"ANDREEA"_s,
                     u"CRISTINA"_s,    u"DOINA"_s,   u"RODICA"_s,  u"ECATERINA"_s, u"AURELIA"_s,
                     u"LĂCRĂMIOARA"_s, u"VIORICA"_s, u"TINCA"_s,   u"ZOIŢA"_s,     u"ILEANA"_s};
    t.streets = {u"Principală"_s, u"Bisericii"_s, u"Şcolii"_s,         u"Morii"_s,       u"Livezii"_s,
                 u"Pădurii"_s,    u"Florilor"_s,  u"Ţarinei"_s,        u"Câmpului"_s,    u"Izvorului"_s,
                 u"Lacului"_s,    u"Gării"_s,     u"Mihai Eminescu"_s, u"Ion Creangă"_s, u"Ştefan cel Mare"_s,
                 u"Viilor"_s,     u"Fântânii"_s,  u"Dealului"_s};
    t.counties = {u"Bucureşti"_s, u"Iaşi"_s,      u"Bacău"_s,  u"Neamţ"_s,
                  u"Braşov"_s,    u"Constanţa"_s, u"Suceava"_s};
    t.towns = {u"Bucureşti Sector 3"_s, u"Iaşi"_s,     u"Bacău"_s, u"Piatra Neamţ"_s, u"Braşov"_s,
               u"Constanţa"_s,          u"Fălticeni"_s};
    t.companies = {u"SC AGROVET SRL"_s,          u"SC ŢARINA VERDE SRL"_s, u"SC FERMA LUNCA SRL"_s,
                   u"ASOCIAŢIA CRESCĂTORILOR"_s, u"SC POMICOLA SA"_s,      u"SC CEREALE ŞI SEMINŢE SRL"_s,
                   u"PAROHIA ORTODOXĂ"_s,        u"ŞCOALA GIMNAZIALĂ"_s};
    t.propertyActs = {u"Titlu de proprietate"_s, u"Contract de vânzare-cumpărare"_s,
                      u"Certificat de moştenitor"_s, u"Act de donaţie"_s,
                      u"Proces verbal de punere în posesie"_s};
    t.fieldBlocks = {u"La Fântână"_s,  u"Şesul Mare"_s, u"Dealul Viei"_s, u"Ţarina de Sus"_s,
                     u"Pârâul Rece"_s, u"Islaz"_s,      u"Coasta"_s,      u"Lunca"_s};
    t.buildings = {u"casă de locuit din cărămidă"_s,
                   u"casă din lemn"_s,
                   u"grajd"_s,
                   u"şură"_s,
                   u"pătul"_s,
                   u"magazie"_s,
                   u"beci"_s,
                   u"garaj"_s};
    t.mentions = {u"Teren vândut conform contractului de vânzare-cumpărare"_s,
                  u"Moştenire dezbătută la notariat"_s,
                  u"Teren dat în arendă"_s,
                  u"Schimb de teren cu vecinul"_s,
                  u"Gospodărie preluată de fiu"_s,
                  u"Titlu de proprietate în curs de emitere"_s};
    t.logActions = {u"Modificare date identificare"_s,
                    u"Modificare Cap.4a"_s,
                    u"Modificare Cap.7"_s,
                    u"Adăugare parcelă Cap.2b"_s,
                    u"Ştergere membru Cap.1"_s,
                    u"Eliberare adeverinţă"_s,
                    u"Copiere an"_s};
    t.users = {u"Admin"_s, u"Secretar"_s, u"Referent agricol"_s, u"Primar"_s};
    t.certificateKinds = {u"Adeverinţă de rol"_s,       u"Adeverinţă de teren"_s,
                          u"Adeverinţă de animale"_s,   u"Adeverinţă pentru ajutor social"_s,
                          u"Adeverinţă pentru bursă"_s, u"Adeverinţă de producător"_s,
                          u"Adeverinţă pentru APIA"_s,  u"Adeverinţă pentru notariat"_s};
    t.certificatePurposes = {u"Primăria"_s,   u"APIA"_s,       u"Şcoala"_s,
                             u"Notariatul"_s, u"Banca"_s,      u"Direcţia de Asistenţă Socială"_s,
                             u"Spitalul"_s,   u"Judecătoria"_s};
    return t;
}

} // namespace

const RegisterTexts& RegisterTexts::get()
{
    // A function-local static is initialised on the first call only, and C++ makes that
    // initialisation thread-safe. Concurrent first callers therefore still run build() once, and
    // later calls return the same object without rebuilding it.
    static const RegisterTexts texts = build();
    return texts;
}

} // namespace bench
