#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <chrono>
#include <csignal>
#include <ctime>
#include <random>

#include "app/editor/editor_fixture.h"

namespace qm {
namespace {

using Seconds = std::chrono::duration<double>;

// The kernel keeps the time, as a second process might not get its turn soon enough.
void KillSelfAfter(Seconds delay) {
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGKILL;
    // A time of zero would disarm the timer.
    const auto nanoseconds = std::chrono::ceil<std::chrono::nanoseconds>(delay).count() + 1;
    itimerspec when{};
    when.it_value = {.tv_sec = nanoseconds / std::nano::den, .tv_nsec = nanoseconds % std::nano::den};
    timer_t timer{};
    if (timer_create(CLOCK_MONOTONIC, &event, &timer) != 0 || timer_settime(timer, 0, &when, nullptr) != 0) _exit(1);
}

class KilledSave : public EditorTest {
protected:
    // Saves in a copy of this process. That shares our connection to the display, so it calls the view's save, as the
    // command does, but without the command's status text and cursor.
    void SaveAndDie(const QString& path, Seconds delay) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            KillSelfAfter(delay);
            [&]() noexcept { view.SaveProjectToFile(path); }();
            for (;;) pause();
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
        ASSERT_EQ(WTERMSIG(status), SIGKILL);
    }

    ProjectCommands& projects = form.GetProjectCommands();
};

TEST_F(KilledSave, LeavesTheOldOrTheNewProjectWholeAndNothingBesideIt) {
    constexpr int kSaves = 100;
    const QString path = folder.filePath("killed.qmk");
    const QString undisturbed = folder.filePath("undisturbed.qmk");
    form.GetCanvasCommands().NewScreenshot(120, 90, clWhite);
    AddLayer({0, 0, 100, 80});
    Draw(tbArrow, {10, 10}, {90, 70});
    ASSERT_TRUE(projects.SaveProjectTo(path));

    std::mt19937 random(1);
    Seconds latestKill(0.01);
    int replaced = 0;
    for (int save = 1; save <= kSaves; ++save) {
        view.GetLayer(1).SetPos({save, 0});
        view.SaveProjectToFile(undisturbed);
        const QByteArray before = Contents(path);
        const QByteArray after = Contents(undisturbed);
        ASSERT_TRUE(before != after);

        ASSERT_NO_FATAL_FAILURE(SaveAndDie(path, latestKill * std::uniform_real_distribution()(random)));
        const QByteArray found = Contents(path);
        ASSERT_TRUE(found == before || found == after) << "save " << save << " left " << found.size() << " bytes";

        // However fast the machine is, the kills come to cover the whole save, and about one in four is too late.
        replaced += found == after;
        latestKill *= found == after ? 0.75 : 1.1;
    }
    EXPECT_GT(replaced, 0);
    EXPECT_LT(replaced, kSaves);

    // What the killed saves left, the next save of the same file clears away.
    view.SaveProjectToFile(path);
    EXPECT_THAT(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                testing::UnorderedElementsAre("killed.qmk", "undisturbed.qmk"));
    EXPECT_TRUE(projects.OpenFile(path));
}

}  // namespace
}  // namespace qm
