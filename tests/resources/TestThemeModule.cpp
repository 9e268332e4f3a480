// The embedded tune is a FastTracker 2 module that libopenmpt plays for a while.

#include "resources/Tune.h"

#include <QTest>
#include <libopenmpt/libopenmpt.h>
#include <memory>

namespace {

// Lets unique_ptr free a module with libopenmpt's own destroy call; unique_ptr never hands it a
// null pointer.
struct ModuleDeleter {
    void operator()(openmpt_module* module) const { openmpt_module_destroy(module); }
};
using Module = std::unique_ptr<openmpt_module, ModuleDeleter>;

// A log callback that drops libopenmpt's messages.
void Quiet(const char*, void*) {}

// Gives a null Module when libopenmpt cannot load the bytes; the error code is filled in but not
// reported.
Module Load(QByteArrayView bytes) {
    int error = 0;
    return Module(openmpt_module_create_from_memory2(bytes.data(), size_t(bytes.size()), Quiet,
                                                     nullptr, nullptr, nullptr, &error, nullptr,
                                                     nullptr));
}

} // namespace

class TestThemeModule : public QObject {
    Q_OBJECT

private slots:
    void headerIsFastTracker2();
    void loadsAndLasts();
    void rendersSound();
};

void TestThemeModule::headerIsFastTracker2() {
    const QByteArray bytes = ThemeModule().toByteArray();
    QVERIFY(bytes.startsWith("Extended Module: "));
    // Byte 37 follows the 17-byte signature and a 20-byte module name; bytes 38 to 57 name the
    // tracker.
    QCOMPARE(bytes.at(37), '\x1a');
    QVERIFY(bytes.mid(38, 20).startsWith("FastTracker v2.00"));
    // The version is stored low byte first.
    QCOMPARE(quint8(bytes.at(58)), quint8(0x04)); // version 1.04
    QCOMPARE(quint8(bytes.at(59)), quint8(0x01));
}

void TestThemeModule::loadsAndLasts() {
    const Module module = Load(ThemeModule());
    QVERIFY(module);
    QVERIFY(openmpt_module_get_duration_seconds(module.get()) >= 60.0);
    QVERIFY(openmpt_module_get_num_instruments(module.get()) >= 4);
    QVERIFY(openmpt_module_get_num_orders(module.get()) >= 8);
    // The warnings text must be empty, and the returned string is freed with openmpt_free_string.
    const char* warnings = openmpt_module_get_metadata(module.get(), "warnings");
    QCOMPARE(QByteArray(warnings), QByteArray());
    openmpt_free_string(warnings);
}

void TestThemeModule::rendersSound() {
    const Module module = Load(ThemeModule());
    QVERIFY(module);
    // Ten seconds in, all voices play: the signal is loud but never clips.
    openmpt_module_set_position_seconds(module.get(), 10.0);
    // One second at 48000 Hz: 48000 stereo frames, 96000 interleaved samples.
    std::vector<int16_t> frames(48000 * 2);
    QCOMPARE(openmpt_module_read_interleaved_stereo(module.get(), 48000, 48000, frames.data()),
             size_t(48000));
    double energy = 0;
    int peak = 0;
    for (const int16_t s : frames) {
        energy += double(s) * s;
        peak = qMax(peak, qAbs(int(s)));
    }
    // A mean square above one million is an RMS level above 1000 out of 32767; a sample at either
    // limit fails, as qAbs of -32768 is 32768.
    QVERIFY(energy / frames.size() > 1000.0 * 1000.0);
    QVERIFY(peak < 32767);
}

QTEST_GUILESS_MAIN(TestThemeModule)
#include "TestThemeModule.moc"
