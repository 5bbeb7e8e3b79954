#pragma once
// Test fixtures shared by every suite: MP3 files made at test time with sox and lame,
// byte-built files, and a reader for the WAV files that the engine writes.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace fixtures {

struct ToneSpec {
    double seconds = 2.0;
    double frequency = 440.0;  // a sine; 0 gives silence
    int sampleRate = 44100;    // the rate the encoder is given (44100, 22050, 11025, ...)
    int channels = 2;
    double amplitude = 0.5;    // of full scale
    QStringList lameArgs;      // for example {"-b", "128"} or {"-V", "2"}; "-m", "m" for mono
    // ID3v1 tag written by lame when any is set (lame writes both tag kinds unless
    // "--id3v1-only" is among the lameArgs).
    QString title, artist, album, year, comment;
    int genre = -1;
};

// Makes DIR/NAME as an MP3 of the tone; fails the running test when sox or lame fail.
QString makeMp3(const QString &dir, const QString &name, const ToneSpec &spec);

// Makes DIR/NAME as a WAV of the tone (16-bit PCM).
QString makeWav(const QString &dir, const QString &name, const ToneSpec &spec);

// Writes the bytes to DIR/NAME and returns the path.
QString writeFile(const QString &dir, const QString &name, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// Removes the folder and everything in it by the bytes of their names (the toolkit's
// own removal cannot reach a name that is not UTF-8, and leaves the folder behind).
void removeTree(const QByteArray &path);

struct Wav {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples; // interleaved; 16-bit files only
    std::size_t frames() const { return channels ? samples.size() / channels : 0; }
};
// Reads a RIFF WAV file of 16-bit samples; an empty Wav when it is none.
Wav readWav(const QString &path);

// Why the program cannot be run as the unprivileged user 65534 here (permissions are
// tested as that user, since root passes every check): not root, or the build folder
// is not open to that user. Empty when it can.
QString whyNotAsOtherUser(const QString &program);

// Runs a program to its end and returns its exit code (-1 when it did not start or
// did not end within the timeout).
int run(const QString &program, const QStringList &args, int timeoutMs = 60000,
        QByteArray *output = nullptr);

} // namespace fixtures
