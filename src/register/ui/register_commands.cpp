// The commands of page 1 of the register window: volumes, positions, the
// person search, the certificate, the volume index and renumbering.

#include "common/ui/feedback.h"
#include "common/ui/run_command.h"
#include "platform/shell_open.h"
#include "register/positions.h"
#include "register/renumbering.h"
#include "register/ui/index_order_dialog.h"
#include "register/ui/position_dialog.h"
#include "register/ui/position_record.h"
#include "register/ui/positions_model.h"
#include "register/ui/register_window.h"
#include "register/ui/volume_dialog.h"
#include "register/volume_index.h"
#include "register/volumes.h"
#include "store/process_state.h"

#include <QPushButton>
#include <QTableView>

namespace reg::ui {

namespace {

const QString kGrid = QStringLiteral("SMDBGrid3");

} // namespace

void TEvidente::AddVolume()
{
    // The dialog calls the lambda each time the clerk presses save, and reg::AddVolume does the
    // actual write.
    const CommandResult result = m_volAdd.RunAdd([this](const VolumeFields& fields, const Answers& answers) {
        return reg::AddVolume(context(), fields, answers);
    });
    if (!result.done()) {
        return;
    }
    // On success the new volume is chosen in the locality, type and volume combos before the
    // notice shows, so the grid already lists it.
    SelectVolume(result.show.locality, result.show.type, result.show.volume);
    ShowNotice(m_services.feedback, result.notice, this);
}

void TEvidente::ModifyVolume()
{
    const PositionRecord* record = currentPosition();
    if (!record) {
        // With no current position there is no volume. reg::ModifyVolume is called with id 0 and
        // no fields only to get the notice that is shown.
        ShowNotice(m_services.feedback, reg::ModifyVolume(context(), 0, {}).notice, this);
        return;
    }
    VolumeRow volume;
    QString error;
    // The volume is read again from the database instead of taken from the record, so a volume
    // deleted in the meantime gives a failure and the list is refreshed.
    if (!ReadVolume(m_services.db, record->idvol(), &volume, &error)) {
        ShowNotice(m_services.feedback,
                   reg::failure(QStringLiteral("Modificare Volum"),
                                error.isEmpty() ? QStringLiteral("Volumul nu mai exista.") : error)
                       .notice,
                   this);
        RequeryPositions();
        return;
    }
    const qint64 idvol = volume.idvol;
    const CommandResult result =
        m_volAdd.RunModify(volume, [this, idvol](const VolumeFields& fields, const Answers& answers) {
            return reg::ModifyVolume(context(), idvol, fields, answers);
        });
    // Unlike AddVolume, a successful modify shows no notice; it only selects the volume the result
    // names.
    if (result.done()) {
        SelectVolume(result.show.locality, result.show.type, result.show.volume);
    }
}

void TEvidente::DeleteVolume()
{
    const PositionRecord* record = currentPosition();
    // With no current position the id passed is 0, and reg::DeleteVolume is left to handle that
    // case.
    const qint64 idvol = record ? record->idvol() : 0;
    const CommandResult result = RunCommand(m_services.feedback, this, [this, idvol](const Answers& answers) {
        return reg::DeleteVolume(context(), idvol, answers);
    });
    if (result.done()) {
        afterVolumeDeleted();
    }
}

void TEvidente::AddPosition()
{
    const VolumeKey current = selectedVolume();
    // A blank type or volume skips the lookup; either way an id of 0 takes the notice path below.
    const qint64 idvol = current.type != 0 && current.volume != 0 ? FindVolume(m_services.db, current) : 0;
    if (idvol == 0) {
        ShowNotice(m_services.feedback, reg::AddPosition(context(), 0, {}).notice, this);
        return;
    }
    const CommandResult result =
        m_modiROL.RunAdd(localities(), current, OfferedPosition(m_services.state.settings()),
                         [this, idvol](const PositionFields& fields, const Answers& answers) {
                             return reg::AddPosition(context(), idvol, fields, answers);
                         });
    if (result.done()) {
        requeryPositions(result.idid);
    }
}

void TEvidente::ModifyPosition()
{
    // Only page 1, the positions list, modifies a position from here.
    if (m_currentPage != 1) {
        return;
    }
    const PositionRecord* record = currentPosition();
    if (!record) {
        ShowNotice(m_services.feedback, reg::ModifyPosition(context(), 0, {}).notice, this);
        return;
    }
    // A copy, because the pointer points into the model's list and would dangle if that list were
    // reset while the dialog is open.
    const PositionRecord position = *record;
    const qint64 idid = position.idid();
    const CommandResult result = m_modiROL.RunModify(
        localities(), position, [this, idid](const PositionFields& fields, const Answers& answers) {
            return reg::ModifyPosition(context(), idid, fields, answers);
        });
    if (!result.done()) {
        return;
    }
    // The position may have moved to another volume, so the combos are set to result.show before
    // the cursor looks for result.idid.
    SelectVolume(result.show.locality, result.show.type, result.show.volume);
    goToIdid(result.idid);
}

void TEvidente::DeletePosition()
{
    const PositionRecord* record = currentPosition();
    const qint64 idid = record ? record->idid() : 0;
    const CommandResult result = RunCommand(m_services.feedback, this, [this, idid](const Answers& answers) {
        return reg::DeletePosition(context(), idid, answers);
    });
    if (!result.done()) {
        return;
    }
    if (result.idid == 0) {
        // It was the volume's only position: the volume went with it.
        afterVolumeDeleted();
    } else {
        requeryPositions(result.idid);
    }
}

void TEvidente::FindPerson()
{
    QPushButton* button = commandButton(QStringLiteral("FindB"));
    // The button stays disabled while the search runs, so it cannot be pressed again.
    button->setEnabled(false);
    m_grid->setFocus();
    PersonChoice choice;
    // The search is optional: without a callback this only toggles the button.
    if (m_personSearch && m_personSearch(&choice)) {
        SelectVolume(choice.locality, choice.type, choice.volume);
        // Looks up the position number in the volume just listed; if it is absent, the cursor
        // stays on the first row that the requery chose.
        const int row = m_model->rowOfPosition(choice.position);
        if (row >= 0) {
            goToRow(row);
        }
    }
    button->setEnabled(true);
}

void TEvidente::Certificate()
{
    const PositionRecord* record = currentPosition();
    // The balloon points at the grid, since the clerk's fix is to pick a row there.
    if (!record) {
        m_services.feedback.ShowProblemBalloon(QStringLiteral("Alegeti mai intai o gospodarie!"), m_grid);
        return;
    }
    if (m_openCertificate) {
        m_openCertificate(*record);
    }
}

void TEvidente::VolumeIndex()
{
    if (m_currentPage != 1) {
        return;
    }
    const PositionRecord* record = currentPosition();
    if (!record) {
        m_services.feedback.ShowProblemBalloon(QStringLiteral("Nu aveti ce exporta!"), m_grid);
        return;
    }
    // The id and volume are taken before the order dialog runs, and the cursor goes back to that
    // id after the export.
    const qint64 idid = record->idid();
    const VolumeKey volume{record->locality(), record->type(), record->volume()};
    if (!m_opisOrd.Choose()) {
        return;
    }
    // A single step that never advances: it only disables the window and shows the wait cursor
    // while the index is written.
    BeginProgress(1);
    const CommandResult result =
        WriteVolumeIndex(m_services.db, m_services.reportPlaces(), volume, m_opisOrd.order(),
                         [](const QString& file) { platform::openWithShell(file); });
    EndProgress();
    goToIdid(idid);
    // Only a failure shows a notice; a written index is opened with the shell instead.
    if (!result.done()) {
        ShowNotice(m_services.feedback, result.notice, this);
    }
}

void TEvidente::Renumber()
{
    const VolumeKey from = selectedVolume();
    const CommandResult result = RunCommand(m_services.feedback, this, [this, &from](const Answers& answers) {
        return reg::Renumber(context(), from, answers);
    });
    if (!result.done()) {
        return;
    }
    // After renumbering, the list is read again and the cursor goes to its last row.
    RequeryPositions();
    goToRow(m_model->rowCount() - 1);
    ShowNotice(m_services.feedback, result.notice, this);
}

} // namespace reg::ui
