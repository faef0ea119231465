#include "app/settings/settings.h"

#include <QFileInfo>

#include "app/settings/auto_start.h"
#include "net/cipher/rc6.h"
#include "platform/settings/folders.h"
#include "platform/settings/ini_file.h"

namespace qm {
namespace {

constexpr char kDefaultCipherKey[] = "KVTRH402";

// What the dialog edits and the file holds as it stands.
void ForEachKey(auto& settings, auto visit) {
    for (const TCaptureMode mode : kHotKeyFileOrder) {
        visit("Keyboard", kCaptureModes[mode].SettingsKey, settings.HotKeys[mode]);
    }
    visit("CaptureSettings", "DisplayZoomPanel", settings.DisplayZoomPanel);
    visit("CaptureSettings", "DrawZoomAreaRectangle", settings.DrawZoomAreaRectangle);
    visit("CaptureSettings", "DrawGuideLines", settings.DrawGuideLines);
    visit("CaptureSettings", "CaptureMouseCursor", settings.CaptureMouseCursor);
    visit("CaptureSettings", "ShutterSound", settings.ShutterSound);
    visit("Editor", "ZoomFilter", settings.ZoomFilter);
    visit("Editor", "ObjectAntialiasing", settings.ObjectAntialiasing);
    visit("Editor", "SelectionModeAfterNewObject", settings.SelectionModeAfterNewObject);
    visit("General", "SaveAntialiasedImages", settings.SaveAntialiasedImages);
    visit("General", "ShowTrayIcon", settings.ShowTrayIcon);
    visit("General", "StartMinimized", settings.StartMinimized);
    visit("General", "FitBeforeSave", settings.FitBeforeSave);
    visit("Upload", "PBUser", settings.Upload.UserName);
    visit("Upload", "PBFileType", settings.Upload.FileType);
    visit("Upload", "PBDefaultFileName", settings.Upload.DefaultFileName);
}

struct Reader {
    const IniFile& File;

    void operator()(const char* section, const char* key, QString& value) const {
        value = File.ReadString(section, key, value);
    }
    void operator()(const char* section, const char* key, int& value) const {
        value = File.ReadInteger(section, key, value);
    }
    void operator()(const char* section, const char* key, bool& value) const {
        value = File.ReadBool(section, key, value);
    }
};

struct Writer {
    IniFile& File;

    void operator()(const char* section, const char* key, const QString& value) const {
        File.WriteString(section, key, value);
    }
    void operator()(const char* section, const char* key, int value) const { File.WriteInteger(section, key, value); }
    void operator()(const char* section, const char* key, bool value) const { File.WriteBool(section, key, value); }
};

// An empty key text would be no key at all.
TRC6 PasswordCipher(const IniFile& file) {
    const QString key = file.ReadString("Upload", "PBCipherKey", {});
    TRC6 cipher;
    cipher.SetKey(key.isEmpty() ? kDefaultCipherKey : key.toUtf8());
    return cipher;
}

QString ReadPassword(const IniFile& file) {
    QByteArray text = QByteArray::fromHex(file.ReadString("Upload", "PBPassword", {}).toLatin1());
    PasswordCipher(file).DecryptString(text);
    while (text.endsWith('\0')) text.chop(1);
    return QString::fromUtf8(text);
}

void WritePassword(IniFile& file, const QString& password) {
    QByteArray text = password.toUtf8();
    PasswordCipher(file).EncryptString(text);
    file.WriteString("Upload", "PBPassword", QString::fromLatin1(text.toHex().toUpper()));
}

}  // namespace

QString SettingsFilePath() {
    const QString portable = ExeFolder() + "/settings.dat";
    return QFileInfo::exists(portable) ? portable : ProductConfigFolder() + "/settings.dat";
}

Settings LoadSettings() {
    const IniFile file(SettingsFilePath());
    const Reader read{file};
    Settings settings;
    ForEachKey(settings, read);
    settings.Upload.Password = ReadPassword(file);
    // These are edited by hand, perhaps while we run, so they are never written back.
    read("Upload", "PBApiAddress", settings.Upload.ApiAddress);
    read("Upload", "PBSignUpAddress", settings.Upload.SignUpAddress);
    read("Upload", "PBConsumerKey", settings.Upload.ConsumerKey);
    read("Upload", "PBConsumerSigningKey", settings.Upload.ConsumerSigningKey);
    read("Upload", "PBDeadline", settings.Upload.Deadline);
    if (settings.Upload.Deadline < 1) settings.Upload.Deadline = UploadSettings().Deadline;
    settings.StartAutomatically = IsAutoStartOn();
    return settings;
}

void SaveSettings(const Settings& settings) {
    IniFile file(SettingsFilePath());
    ForEachKey(settings, Writer{file});
    WritePassword(file, settings.Upload.Password);
    file.Write();
    SetAutoStart(settings.StartAutomatically);
}

}  // namespace qm
