#include "app/editor/commands/share_commands.h"

#include <QFile>

#include "app/editor/dialogs/mail_to_form.h"
#include "app/product/product.h"
#include "app/sharing/send_mail.h"

namespace qm {

void ShareCommands::actSendByEmailExecute(TMailToForm& dialog) {
    const StatusStep step(editor_, "Sending file by email: " + editor_.GetFileName());
    if (!dialog.Execute()) return;
    const QString attachment = files_.NewPath(dialog.GetAttachmentName());
    if (!outputs_.SaveComposedPicture(attachment)) return;

    const QString body =
        "This screenshot was created using - Quillomark\nYou can download it free at: " + MakerAddress();
    const MailValues request{{"subject", "Screenshot"}, {"attachment0", attachment}, {"body", body}};
    if (SendMapiMail(&editor_.Window, request) != 0) QFile::remove(attachment);
}

}  // namespace qm
