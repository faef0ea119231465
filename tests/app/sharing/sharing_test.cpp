#include <gtest/gtest.h>

#include "app/sharing/send_mail.h"
#include "app/sharing/upload_form.h"

namespace qm {
namespace {

TEST(MailMessage, SplitsTheRecipientAndEndsTheFilesAtTheFirstGap) {
    const MailMessage message = MakeMailMessage(
        {{"to", "Ann Lee <ann@example.org>"}, {"attachment0", "a"}, {"attachment1", "b"}, {"attachment3", "d"}});
    EXPECT_EQ(message.RecipientName, "Ann Lee ");
    EXPECT_EQ(message.RecipientAddress, "ann@example.org");
    EXPECT_EQ(message.Files, QStringList({"a", "b"}));
}

TEST(UploadForm, CountsWholeKilobytesAndStartsAfresh) {
    TUploadForm form;
    form.BeginTransfer(3'500'000);
    form.SetProgress(3'500'000, 3'500'000);
    EXPECT_EQ(form.progressbar->maximum(), 3417);
    EXPECT_EQ(form.lbProgress->text(), "Uploaded 3417 of 3417 Kbytes");
    form.Reset();
    EXPECT_EQ(form.progressbar->value(), 0);
    EXPECT_EQ(form.lbProgress->text(), "");
}

}  // namespace
}  // namespace qm
