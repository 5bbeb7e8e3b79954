#pragma once
// Shared by the component suites: the application object, a driver for modal boxes
// and a builder of small AVI clips.
#include "platform/DialogHook.h"

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QTimer>
#include <QtEndian>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace testsupport {

// The application object lives from before the first test to after the last one, and
// goes before the program's static objects do (Qt's own among them).
class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "component_test";
        static char *argv[] = {name, nullptr};
        application = new QApplication(argc, argv);
        application->setApplicationDisplayName(QStringLiteral("Zelbar"));
    }
    void TearDown() override
    {
        delete application;
        application = nullptr;
    }
    static inline QApplication *application = nullptr;
};

inline const bool appEnvironmentAdded =
    (::testing::AddGlobalTestEnvironment(new AppEnvironment), true);

inline QApplication &app()
{
    return *AppEnvironment::application;
}

struct ModalOutcome {
    bool seen = false;      // a modal box came up
    bool stillOpen = false; // it was still open after the action
};

// Runs `show` (which opens a modal box and returns when it closes); once the box is
// up, `action` gets it. Whatever the action did, a box still open afterwards is closed
// as the window manager would close it, so the test never hangs.
inline ModalOutcome driveModal(const std::function<void()> &show,
                               const std::function<void(QWidget *)> &action)
{
    ModalOutcome outcome;
    auto *poll = new QTimer;
    int tries = 0;
    QObject::connect(poll, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box) {
            if (++tries > 500)
                poll->stop();
            return;
        }
        poll->stop();
        outcome.seen = true;
        action(box);
        QCoreApplication::processEvents();
        if (QApplication::activeModalWidget() == box && box->isVisible()) {
            outcome.stillOpen = true;
            box->close();
        }
    });
    poll->start(5);
    show();
    poll->stop();
    delete poll;
    return outcome;
}

// Answers every dialog request through the hook for the lifetime of the object and
// keeps the requests.
class HookAnswers {
public:
    explicit HookAnswers(std::function<std::optional<QVariant>(const zelbar::dialogs::Request &)> answer)
    {
        zelbar::dialogs::setAnswerer([this, answer](const zelbar::dialogs::Request &r) {
            requests.append(r);
            return answer(r);
        });
    }
    ~HookAnswers() { zelbar::dialogs::setAnswerer({}); }
    QList<zelbar::dialogs::Request> requests;
};

// A small AVI clip, built byte by byte.
struct AviSpec {
    int width = 4;
    int height = 2;            // negative: rows stored top-down
    int bitCount = 8;
    quint32 compression = 0;   // 0 uncompressed, 1 RLE8
    QList<QRgb> palette;       // for 8 bits a pixel
    QList<QByteArray> frames;  // the frame chunks' data
    bool withSound = false;    // adds a sound stream
    quint32 scale = 1, rate = 100; // frames a second = rate / scale
};

namespace avi {

inline void put32(QByteArray &b, quint32 v)
{
    char raw[4];
    qToLittleEndian(v, raw);
    b.append(raw, 4);
}
inline void put16(QByteArray &b, quint16 v)
{
    char raw[2];
    qToLittleEndian(v, raw);
    b.append(raw, 2);
}
inline QByteArray chunk(const char *id, const QByteArray &data)
{
    QByteArray b(id, 4);
    put32(b, static_cast<quint32>(data.size()));
    b += data;
    if (data.size() & 1)
        b += '\0';
    return b;
}
inline QByteArray list(const char *type, const QByteArray &content)
{
    return chunk("LIST", QByteArray(type, 4) + content);
}
inline QByteArray streamHeader(const char *type, quint32 scale, quint32 rate, quint32 length)
{
    QByteArray h(type, 4);
    h += QByteArray(4, '\0'); // handler
    put32(h, 0);              // flags
    put16(h, 0);
    put16(h, 0);
    put32(h, 0); // initial frames
    put32(h, scale);
    put32(h, rate);
    put32(h, 0); // start
    put32(h, length);
    put32(h, 0);
    put32(h, 0xFFFFFFFF);
    put32(h, 0);
    h += QByteArray(8, '\0');
    return chunk("strh", h);
}

} // namespace avi

inline QByteArray buildAvi(const AviSpec &spec)
{
    using namespace avi;
    QByteArray mainHeader;
    put32(mainHeader, spec.rate ? 1000000u * spec.scale / spec.rate : 0);
    put32(mainHeader, 0);
    put32(mainHeader, 0);
    put32(mainHeader, 0);
    put32(mainHeader, static_cast<quint32>(spec.frames.size()));
    put32(mainHeader, 0);
    put32(mainHeader, spec.withSound ? 2 : 1);
    put32(mainHeader, 0);
    put32(mainHeader, static_cast<quint32>(spec.width));
    put32(mainHeader, static_cast<quint32>(std::abs(spec.height)));
    mainHeader += QByteArray(16, '\0');

    QByteArray format;
    put32(format, 40);
    put32(format, static_cast<quint32>(spec.width));
    put32(format, static_cast<quint32>(spec.height));
    put16(format, 1);
    put16(format, static_cast<quint16>(spec.bitCount));
    put32(format, spec.compression);
    put32(format, 0);
    put32(format, 0);
    put32(format, 0);
    put32(format, static_cast<quint32>(spec.palette.size()));
    put32(format, 0);
    for (QRgb c : spec.palette) {
        format += static_cast<char>(qBlue(c));
        format += static_cast<char>(qGreen(c));
        format += static_cast<char>(qRed(c));
        format += '\0';
    }

    QByteArray headers = chunk("avih", mainHeader);
    headers += list("strl", streamHeader("vids", spec.scale, spec.rate,
                                         static_cast<quint32>(spec.frames.size())) +
                                chunk("strf", format));
    if (spec.withSound) {
        QByteArray wave;
        put16(wave, 1);
        put16(wave, 1);
        put32(wave, 8000);
        put32(wave, 8000);
        put16(wave, 1);
        put16(wave, 8);
        put16(wave, 0);
        headers += list("strl", streamHeader("auds", 1, 8000, 0) + chunk("strf", wave));
    }

    QByteArray movie;
    for (const QByteArray &frame : spec.frames)
        movie += chunk(spec.compression == 1 ? "00dc" : "00db", frame);

    const QByteArray body = QByteArray("AVI ", 4) + list("hdrl", headers) + list("movi", movie);
    QByteArray file("RIFF", 4);
    put32(file, static_cast<quint32>(body.size()));
    return file + body;
}

// An uncompressed 8-bit frame from rows given top to bottom (one palette index a
// pixel), stored bottom-up with rows padded to four bytes.
inline QByteArray indexedFrame(const QList<QByteArray> &rowsTopDown)
{
    QByteArray data;
    for (qsizetype r = rowsTopDown.size() - 1; r >= 0; --r) {
        QByteArray row = rowsTopDown[r];
        while (row.size() % 4)
            row += '\0';
        data += row;
    }
    return data;
}

} // namespace testsupport
