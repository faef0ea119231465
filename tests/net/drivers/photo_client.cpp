// Runs requests of one photo client, and prints a line of JSON for each: [success, error text, image address].
//
//     photo_client API_ADDRESS STALL_SECONDS DEADLINE_SECONDS [login USER PASSWORD | album NAME | upload FILE ALBUM
//     TITLE DESCRIPTION]...
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

#include "net/photohost/photo_bucket.h"

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    QStringList words = QCoreApplication::arguments().mid(1);
    const auto take = [&](int count) { return std::exchange(words, words.mid(count)); };

    qm::TPhotoBucket client;
    const QStringList setup = take(3);
    client.SetService({setup[0], {}, "631704928", "c07d93a1e85b4f26d0e2a7b9f4c1836e"});
    client.Http.Timeouts.Stall = std::chrono::seconds(setup[1].toInt());
    client.Http.Timeouts.Deadline = std::chrono::seconds(setup[2].toInt());
    while (!words.isEmpty()) {
        bool success = false;
        QString error;
        QString url;
        if (words[0] == "login") {
            const QStringList step = take(3);
            success = client.Login(step[1], step[2], error);
        } else if (words[0] == "album") {
            success = client.EnsureAlbum(take(2).at(1), error);
        } else {
            const QStringList step = take(5);
            success = client.UploadImage(step[1], step[2], step[3], step[4], url, error);
        }
        std::puts(QJsonDocument(QJsonArray{success, error, url}).toJson(QJsonDocument::Compact).constData());
    }
    return 0;
}
