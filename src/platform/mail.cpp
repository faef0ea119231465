#include "platform/mail.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFileInfo>
#include <QUrl>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "platform/scoped.h"
#include "platform/waiting.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

constexpr auto kTimeToFail = 5s;

QStringList CommandLine(const MailMessage& message) {
    QStringList words{"xdg-email", "--utf8"};
    if (!message.Subject.isEmpty()) words << "--subject" << message.Subject;
    if (!message.Text.isEmpty()) words << "--body" << message.Text;
    for (const QString& file : message.Files) words << "--attach" << QFileInfo(file).absoluteFilePath();
    if (message.RecipientAddress.isEmpty()) return words;

    const bool hasName = message.RecipientName != message.RecipientAddress;
    const QString mailbox =
        hasName ? message.RecipientName + '<' + message.RecipientAddress + '>' : message.RecipientAddress;
    return words << "mailto:" + QUrl::toPercentEncoding(mailbox, "@");
}

// QProcess would either end the client along with us or, detached, not tell how it fared.
std::optional<pid_t> StartInOwnSession(const QStringList& commandLine) {
    QByteArrayList words;
    for (const QString& word : commandLine) words += word.toUtf8();
    std::vector<char*> arguments;
    for (QByteArray& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t files;
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&files);
    const ScopeExit release([&] {
        posix_spawn_file_actions_destroy(&files);
        posix_spawnattr_destroy(&attributes);
    });
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&files, STDERR_FILENO + 1);

    pid_t child = 0;
    if (posix_spawnp(&child, arguments[0], &files, &attributes, arguments.data(), environ) != 0) return std::nullopt;
    return child;
}

MailOutcome AwaitEnd(pid_t child) {
    int status = 0;
    TEMP_FAILURE_RETRY(waitpid(child, &status, 0));
    if (!WIFEXITED(status)) return MailOutcome::Aborted;
    return WEXITSTATUS(status) == 0 ? MailOutcome::HandedOver : MailOutcome::NoClient;
}

}  // namespace

MailOutcome ComposeMail(const MailMessage& message) {
    const std::optional<pid_t> child = StartInOwnSession(CommandLine(message));
    if (!child) return MailOutcome::NoClient;

    // On some desktops xdg-email stays until the client is closed, and must be reaped even then.
    std::packaged_task reaper(AwaitEnd);
    std::future<MailOutcome> outcome = reaper.get_future();
    std::thread(std::move(reaper), *child).detach();
    const bool hasEnded = WaitUntil([&] { return outcome.wait_for(0s) == std::future_status::ready; }, kTimeToFail);
    return hasEnded ? outcome.get() : MailOutcome::HandedOver;
}

}  // namespace qm
