/*
 * Offers, as the register window opens, either to resume an import of the old program's register
 * left unfinished or to start one into an empty register, and then runs it. Offer checks the
 * access rights, the installed old data folder, the saved import state and whether VOLUME has
 * rows, asking each question through Feedback. run turns the answers into ImportOptions and calls
 * ImportOldRegister. WindowDriver links the import to the dialogs PredecessorImport owns: TVolSet
 * gives each volume's size, and PredecessorProgress shows the progress and carries the stop
 * request. After the run the progress window is hidden and the outcome is shown in one message.
 */
#include "transfer/ui/predecessor_offer.h"

#include "common/message.h"
#include "common/ui/feedback.h"
#include "dbase/database.h"
#include "store/process_state.h"
#include "transfer/predecessor_import.h"
#include "transfer/ui/predecessor_mode_dialog.h"
#include "transfer/ui/predecessor_progress.h"
#include "transfer/ui/volume_set_dialog.h"

namespace transfer::ui {

namespace {

const QString kOfferTitle = QStringLiteral("Preluare date din Zavok2009");

// The windows' side of the import: the sizes asked in TVolSet, the
// progress shown, the stop button read.
class WindowDriver : public ImportDriver
{
public:
    WindowDriver(TVolSet& volSet, PredecessorProgress& progress) : m_volSet(volSet), m_progress(progress) {}

    // The progress window is opened only at step 1, with LoadSteps as its maximum; later steps
    // just move the bar, so the loading is expected to report step 1 first.
    void loading(int step) override
    {
        if (step == 1) {
            m_progress.begin(QStringLiteral("Deschid baza de date 2009..."), OldRegister::LoadSteps);
        }
        m_progress.setValue(step);
    }
    // Keeps the last size given: once a size above 0 was entered and "Nu ma mai intreba !" is
    // checked, that size serves every later volume without the dialog. An "&Opreste" answer stores
    // 0, so the next volume is asked again even with the box checked.
    int volumeSize(const NewVolume& volume) override
    {
        if (m_size > 0 && m_volSet.dontAskAgain()) {
            return m_size;
        }
        m_size = m_volSet.Ask(volume);
        return m_size;
    }
    // The bar is reset to the volume's size and the count within the volume restarts; for example,
    // volume 3 of a locality gets the caption "Preluare <locality> vol.3." and a bar of size
    // steps.
    void volumeStarted(const NewVolume& volume, int size) override
    {
        m_caption = QStringLiteral("Preluare %1 vol.%2.").arg(volume.locality).arg(volume.volume);
        m_progress.begin(m_caption, size);
        m_inVolume = 0;
    }
    // The text shows the overall count while the bar counts only this volume's positions. It
    // always returns true, so stopping goes through stopRequested alone.
    bool positionTaken(const NewVolume&, qint64 taken, qint64 total) override
    {
        m_progress.setText(QStringLiteral("%1 %2 / %3").arg(m_caption).arg(taken).arg(total));
        m_progress.setValue(++m_inVolume);
        return true;
    }
    bool stopRequested() override { return m_progress.stopAsked(); }

private:
    TVolSet& m_volSet;
    PredecessorProgress& m_progress;
    QString m_caption;
    int m_size = 0;
    int m_inVolume = 0;
};

} // namespace

// The three dialogs are made once, under parent, and every Offer reuses them.
PredecessorImport::PredecessorImport(dbase::Database& db, common::ui::Feedback& feedback,
                                     const store::ProcessState& state, std::function<int()> year,
                                     QWidget* parent)
    : m_db(db), m_feedback(feedback), m_state(state), m_year(std::move(year)),
      m_mode(std::make_unique<TPreluareMod>(parent)), m_volSet(std::make_unique<TVolSet>(feedback, parent)),
      m_progress(std::make_unique<PredecessorProgress>(parent))
{
}

PredecessorImport::~PredecessorImport() = default;

bool PredecessorImport::Offer()
{
    // The import writes the register: only with the right to change data.
    if (!m_state.fullAccess() || m_state.repairOnly()) {
        return false;
    }
    const store::SettingsLocation where = m_state.settings();
    // An empty folder means no old program is installed, so there is nothing to offer.
    const QString oldData = InstalledOldDataFolder(where);
    if (oldData.isEmpty()) {
        return false;
    }
    const bool empty = m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM VOLUME")).toLongLong() == 0;
    const ImportState state = ReadImportState(where);
    // An import whose first volume was written but not yet recorded counts
    // as begun too.
    if (state.present && (state.taken >= 1 || !empty)) {
        const int answer = m_feedback.Mesaj(
            QStringLiteral("Import date 2009"),
            QStringLiteral(
                "Aveti inceput un import de date din Zavok 2009 oprit la pozitia %1.\rContinuati acum "
                "preluarea datelor?")
                .arg(state.taken),
            common::ButtonDa | common::ButtonNu, common::KindConfirmare);
        // A resume keeps the order saved with the state, not the one shown in TPreluareMod.
        if (answer == common::ResultDa) {
            return run(oldData, true, int(state.order));
        }
        // Declining the resume leads to a second question. Only a "no" to continuing later erases
        // the saved state; a "yes" keeps it to be offered at the next opening. Either way the
        // register window is shown.
        if (m_feedback.Mesaj(QStringLiteral("Preluare date 2009"),
                             QStringLiteral("Dar o sa doriti sa mai continuati acea preluare?"),
                             common::ButtonDa | common::ButtonNu,
                             common::KindConfirmare) != common::ResultDa) {
            EraseImportState(where);
        }
        return false;
    }
    // A register that already has volumes but no saved import is left as it is.
    if (!empty) {
        return false;
    }
    if (m_feedback.Mesaj(kOfferTitle, QStringLiteral("Doriti sa preluati datele din Zavok 2009 ?"),
                         common::ButtonDa | common::ButtonNu, common::KindConfirmare) != common::ResultDa) {
        return false;
    }
    // Old data of 2006 or earlier cannot be taken; the clerk is told and nothing runs.
    if (LatestOldYear(oldData) <= 2006) {
        m_feedback.Mesaj(kOfferTitle, NoDataMessage(), common::ButtonOK, common::KindEroare);
        return false;
    }
    if (!m_mode->Choose()) {
        return false;
    }
    return run(oldData, false, int(m_mode->order()));
}

bool PredecessorImport::run(const QString& oldData, bool resume, int order)
{
    ImportOptions options;
    options.oldDataFolder = oldData;
    options.resume = resume;
    // Order 1 means by street; any other value means by volume.
    options.order = order == 1 ? OldOrder::ByStreet : OldOrder::ByVolume;
    // Without a year callback the members are taken for 2010.
    options.membersYear = m_year ? m_year() : 2010;
    options.userTag = m_state.userTag;
    // The box starts unchecked at every run, so the first volume's size is always asked.
    m_volSet->setDontAskAgain(false);
    WindowDriver driver(*m_volSet, *m_progress);
    const ImportOutcome outcome = ImportOldRegister(m_db, m_state.settings(), options, driver);
    m_progress->finish();
    const QString counts = QStringLiteral("Pozitii importate: %1/%2.").arg(outcome.taken).arg(outcome.total);
    // Done and Stopped report the counts, for example "Pozitii importate: 250/1000.", and count as
    // a run. NoData shows its own error and does not count as a run.
    switch (outcome.status) {
    case ImportStatus::Done:
    case ImportStatus::Stopped:
        m_feedback.Mesaj(kOfferTitle, counts, common::ButtonOK, common::KindInformatie);
        return true;
    case ImportStatus::NoData:
        m_feedback.Mesaj(kOfferTitle, outcome.error, common::ButtonOK, common::KindEroare);
        return false;
    case ImportStatus::NotEmpty:
    case ImportStatus::Failed:
        break;
    }
    m_feedback.Mesaj(kOfferTitle,
                     QStringLiteral("Preluarea s-a oprit: %1\r%2 Volumul in lucru nu a fost scris.")
                         .arg(outcome.error, counts),
                     common::ButtonOK, common::KindEroare);
    // Both remaining outcomes show the error with the counts. Only Failed counts as a run, which
    // keeps the register window from showing; NotEmpty returns false.
    return outcome.status == ImportStatus::Failed;
}

} // namespace transfer::ui
