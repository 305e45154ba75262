// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/AudioOutput.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QIODevice>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {
namespace {

constexpr qint64 kBufferMicroseconds = 150'000;

// The device the sink reads from: each read pulls the next samples from the
// source, so nothing is made ahead of what the sink asks for.
class PullDevice : public QIODevice {
public:
    explicit PullDevice(SampleSource source) : source_(std::move(source)) {}
    bool isSequential() const override { return true; }
    bool exhausted() const { return exhausted_; }
    std::uint64_t delivered() const { return delivered_; }
    qint64 bytesAvailable() const override { return exhausted_ ? 0 : 1 << 16; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (exhausted_) return 0;
        const std::size_t wanted = static_cast<std::size_t>(std::min<qint64>(maxSize, 1 << 16)) / 2;
        if (buffer_.size() < wanted) buffer_.resize(wanted);
        const std::size_t n = source_(buffer_.data(), wanted);
        if (n < wanted) exhausted_ = true;
        delivered_ += n;
        std::memcpy(data, buffer_.data(), n * sizeof(std::int16_t));
        return static_cast<qint64>(n) * static_cast<qint64>(sizeof(std::int16_t));
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    SampleSource source_;
    std::vector<std::int16_t> buffer_;
    std::uint64_t delivered_ = 0;
    bool exhausted_ = false;
};

class SinkOutput : public AudioOutput {
public:
    SinkOutput() {
        // The sink may report running dry only once the server's own buffer
        // has drained too; what it has played tells the end sooner. (Once
        // here, not on every play: an output plays many times.)
        watch_.setInterval(40);
        connect(&watch_, &QTimer::timeout, this, [this] {
            if (device_ != nullptr && device_->exhausted() &&
                sink_->processedUSecs() >= static_cast<qint64>(device_->delivered() * 1'000'000 / rate_))
                stop();
        });
    }

    int open() override {
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull()) return 0;
        for (int rate : {44100, 48000}) {
            QAudioFormat format;
            format.setSampleRate(rate);
            format.setChannelCount(1);
            format.setSampleFormat(QAudioFormat::Int16);
            if (!device.isFormatSupported(format)) continue;
            sink_ = std::make_unique<QAudioSink>(device, format);
            // A short buffer: "anhalten" and the end of the text are heard
            // when they happen, not after a second or two.
            sink_->setBufferSize(format.bytesForDuration(kBufferMicroseconds));
            connect(sink_.get(), &QAudioSink::stateChanged, this, &SinkOutput::stateChanged);
            rate_ = rate;
            return rate;
        }
        return 0;
    }

    void play(SampleSource source) override {
        if (!sink_) return;
        device_ = std::make_unique<PullDevice>(std::move(source));
        device_->open(QIODevice::ReadOnly);
        sink_->start(device_.get());
        if (sink_->error() != QAudio::NoError) {
            end();
            return;
        }
        watch_.start();
    }

    void stop() override {
        if (sink_ && sink_->state() != QAudio::StoppedState) sink_->stop();
        end();
    }

    bool playing() const override { return device_ != nullptr; }

private:
    void stateChanged(QAudio::State state) {
        if (device_ == nullptr) return;
        // The sink runs dry once the source has ended and all was played.
        if ((state == QAudio::IdleState && device_->exhausted()) || state == QAudio::StoppedState) stop();
    }

    void end() {
        watch_.stop();
        if (device_ == nullptr) return;
        device_.reset();
        emit finished();
    }

    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<PullDevice> device_;
    QTimer watch_;
    int rate_ = 0;
};

AudioOutputFactory& Factory() {
    static AudioOutputFactory factory;
    return factory;
}

}  // namespace

bool HasSoundDevice() { return !QMediaDevices::defaultAudioOutput().isNull(); }

std::unique_ptr<AudioOutput> CreateAudioOutput() {
    if (Factory()) return Factory()();
    return std::make_unique<SinkOutput>();
}

AudioOutputFactory SetAudioOutputFactory(AudioOutputFactory factory) {
    return std::exchange(Factory(), std::move(factory));
}

}  // namespace platform
