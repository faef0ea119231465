#include "components/sound/wave_player.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "platform/io/file_stream.h"
#include "platform/settings/folders.h"
#include "platform/sound/sound.h"

namespace qm {
namespace {

// With no sound device GStreamer plays into nothing, at the pace of the sound.
TEST(WavePlayer, PlaysTheInstalledShutterToItsEnd) {
    qputenv("GST_PLUGIN_FEATURE_RANK", "pulsesink:0,pipewiresink:0,alsasink:0,oss4sink:0,osssink:0");
    const Bytes wave = ReadFile(FindDataFile("camera.wav"));
    EXPECT_TRUE((TPlayerWave{.WaveName = "camera.wav"}.Play()));

    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE((TPlayerWave{.WaveName = "ignored", .WaveImage = wave, .WhereWave = wwInRAM}.Play()));
    EXPECT_GE(clock.elapsed(), 150);

    // It would never return if it waited.
    EXPECT_TRUE((TPlayerWave{.WaveName = "camera.wav", .Loop = true, .Async = true}.Play()));
    StopSound();
}

TEST(WavePlayer, AnswersFalseForWhatIsNoSound) {
    EXPECT_FALSE((TPlayerWave{.WaveName = "missing.wav", .Async = true}.Play()));
    EXPECT_FALSE((TPlayerWave{.WaveName = "camera.wav", .WhereWave = wwInResource}.Play()));
    const Bytes broken = ToBytes(AsBytes("RIFF....WAVEand then nothing that a wave file holds"));
    EXPECT_FALSE((TPlayerWave{.WaveImage = broken, .WhereWave = wwInRAM}.Play()));
}

}  // namespace
}  // namespace qm
