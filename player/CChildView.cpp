/*
 * Joins the playback core to the widgets on screen: the core calls this view through
 * IPlaybackHost, and the view passes each call on to the video window, its own labels and scroll
 * bars, or the attached toolbar and playlist bar. LayoutVideo works out the whole arrangement from
 * the picture size and zoom and keeps it in m_layout; scrolling and panning then only shift the
 * picture within it. A wait for a recording runs from WaitForRecording to StopWaiting, with
 * m_waitTimer driving both the search for a first picture and the core's own check. The toolbar
 * and playlist bar stay null until Attach, and the methods that use them check for that.
 */
#include "CChildView.h"

#include "CAviFile.h"
#include "CDlgBarListView.h"
#include "CFullScreenWnd.h"
#include "CMediaToolBar.h"
#include "CQtVideoWindow.h"
#include "PackageFormat.h"
#include "PlayerIcons.h"
#include "PlayerLog.h"
#include "PlayerTexts.h"
#include "UCVDialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>

#include <algorithm>
#include <cstdio>

CChildView::CChildView(QWidget* parent, WindowFactory makeWindow,
                       CPlaybackCore::FrameSizeReader readFrameSize)
    : QWidget(parent) {
    setObjectName(QStringLiteral("CChildView"));
    setAccessibleName(QStringLiteral("Video"));
    setFocusPolicy(Qt::StrongFocus);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(kAppWorkspaceRgb));
    setPalette(palette);
    setAutoFillBackground(true);

    m_container = new CFullScreenWnd(this);
    m_container->setGeometry(0, 0, 0, 0);
    if (makeWindow) {
        m_window = makeWindow(m_container);
    } else {
        auto window = std::make_unique<CQtVideoWindow>(m_container);
        if (!readFrameSize) {
            // The window keeps what it read for the open that follows.
            readFrameSize = [qt = window.get()](const QString& path, QSize& size) {
                return qt->ReadFrameSize(path, size);
            };
        }
        m_window = std::move(window);
    }
    // A factory may return null. The constructor then ends with the core, the scroll bars and the
    // labels all null, which is why LayoutVideo and PlaceNotice test for null: resize events still
    // reach them. Callers must ask IsValid before using Core.
    if (!m_window) {
        AfficherErreur(QStringLiteral("Unable to initialize preview."), kPlayerTitle, parent);
        return;
    }
    // Only a window from a factory gets here without a reader; its frame sizes then come from the
    // file directly.
    if (!readFrameSize) {
        readFrameSize = &CAviFile::ReadFrameSize;
    }
    // The core works on the window and on this view by reference, so the window has to exist first
    // and must outlive the core.
    m_core = std::make_unique<CPlaybackCore>(*m_window, *this, std::move(readFrameSize));

    m_horizontal = new QScrollBar(Qt::Horizontal, this);
    m_horizontal->setObjectName(QStringLiteral("HorizontalScrollBar"));
    m_horizontal->setAccessibleName(QStringLiteral("Scroll the picture sideways"));
    m_vertical = new QScrollBar(Qt::Vertical, this);
    m_vertical->setObjectName(QStringLiteral("VerticalScrollBar"));
    m_vertical->setAccessibleName(QStringLiteral("Scroll the picture up and down"));
    for (QScrollBar* bar : {m_horizontal, m_vertical}) {
        bar->setRange(0, 0);
        bar->setPageStep(100);
        bar->setSingleStep(1);
        bar->hide();
        connect(bar, &QScrollBar::valueChanged, this, &CChildView::MoveVideo);
    }
    m_corner = new QWidget(this);
    m_corner->setObjectName(QStringLiteral("CornerBox"));
    m_corner->setAccessibleName(QStringLiteral("Corner"));
    m_corner->setAutoFillBackground(true);
    m_corner->hide();

    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("Notice"));
    m_notice->setAccessibleName(QStringLiteral("Notice"));
    m_notice->setWordWrap(true);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setMargin(8);
    m_notice->setStyleSheet(
        QStringLiteral("QLabel#Notice { background: rgba(0, 0, 0, 190); color: white; }"));
    m_notice->hide();
    m_noticeTimer.setSingleShot(true);
    connect(&m_noticeTimer, &QTimer::timeout, m_notice, &QWidget::hide);

    m_waitPicture = new QLabel(this);
    m_waitPicture->setObjectName(QStringLiteral("WaitPicture"));
    m_waitPicture->setAccessibleName(QStringLiteral("First picture"));
    m_waitPicture->setAlignment(Qt::AlignCenter);
    m_waitPicture->hide();
    // The picture is tried before the core's tick, while m_waitIndex is still set; StopWaiting
    // resets it.
    connect(&m_waitTimer, &QTimer::timeout, this, [this] {
        ShowWaitPicture();
        m_core->OnWaitTick();
    });

    // Repeats until StopDelayTimer is called or StartDelayTimer gives it a new interval.
    m_delayTimer.setSingleShot(false);
    connect(&m_delayTimer, &QTimer::timeout, this, [this] { m_core->OnDelayTimer(); });
    connect(m_container, &CFullScreenWnd::panRequested, this, &CChildView::OnPan);
    connect(m_container, &CFullScreenWnd::contextMenuRequested, this,
            &CChildView::contextMenuRequested);
    connect(m_container, &CFullScreenWnd::mouseMoved, this, [this](const QPoint& position) {
        emit containerMouseMoved(m_container->mapTo(this, position));
    });
}

// The core goes first, while the window it refers to and this view, its host, are still whole.
// Left to the members' own destruction, it would go when this class's destructor body had already
// ended.
CChildView::~CChildView() {
    m_delayTimer.stop();
    m_core.reset();
}

// Neither bar is owned. Either may be null, and the calls meant for it then do nothing or return a
// fixed answer.
void CChildView::Attach(CMediaToolBar* toolBar, CDlgBarListView* listBar) {
    m_toolBar = toolBar;
    m_listBar = listBar;
}

void CChildView::SelectTrack(int index) {
    if (m_listBar != nullptr) {
        m_listBar->SelectTrack(index);
    }
}

void CChildView::ShowTrack(int index) {
    if (m_listBar != nullptr) {
        m_listBar->ShowTrack(index);
    }
}

// Until SetExtractor has supplied a function, every extraction counts as failed.
ExtractOutcome CChildView::ExtractVideo(int index) {
    return m_extractor ? m_extractor(index) : ExtractOutcome::Failed;
}

void CChildView::ReportUnplayable(int index, bool damaged) {
    const QString name = QFileInfo(m_core->PlayList().value(index)).fileName();
    const QString text = damaged ? kDamagedRecording.arg(name) : kUnplayableRecording.arg(name);
    std::fprintf(stderr, "vidoraplayer: %s\n", qPrintable(text));
    if (m_listBar != nullptr) {
        m_listBar->MarkUnplayable(index, text);
    }
    // Never a box that waits for a click: a show may run with nobody in front of it.
    if (m_notice->isVisible() && m_noticeTimer.isActive()) {
        // A timed notice still on screen is extended, so two failures in quick succession show as
        // two lines, and the time starts again for both. A notice without a time limit has no
        // running timer and is replaced instead.
        ShowNotice(m_notice->text() + QLatin1Char('\n') + text, kNoticeMs);
    } else {
        ShowNotice(text, kNoticeMs);
    }
}

void CChildView::ReportNothingPlayable(bool endShow) {
    std::fprintf(stderr, "vidoraplayer: %s\n", qPrintable(kNothingPlayable));
    // Zero keeps the text up, so it is still there when the show closes after kNoticeMs.
    ShowNotice(kNothingPlayable, 0);
    if (endShow) {
        // Long enough to be read, then the show ends as it would after its last pass.
        QTimer::singleShot(kNoticeMs, this, [this] { emit closeRequested(); });
    }
}

void CChildView::WaitForRecording(int index) {
    qCInfo(lcPlayer, "waiting for %d", index);
    const QString name = QFileInfo(m_core->PlayList().value(index)).fileName();
    ShowNotice(kWaitingForRecording.arg(name), 0);
    // Set after ShowNotice, which clears the flag for whatever text it shows.
    m_waitNotice = true;
    m_waitIndex = index;
    m_waitImage = QImage();
    // Often, until the first picture shows: it is the first thing on screen at a show's start.
    m_waitTimer.start(kFirstPicturePollMs);
    // Needs the index set, the old image cleared and the timer running at the fast interval;
    // ShowWaitPicture returns at once otherwise.
    ShowWaitPicture();
}

// The timer's interval doubles as the state of the search: at kFirstPicturePollMs the picture is
// still wanted, at kWholeRecordingPollMs it has been found or given up. The timer itself goes on
// either way, because the core's check depends on it.
void CChildView::ShowWaitPicture() {
    if (m_waitIndex < 0 || !m_waitImage.isNull() || !m_waitTimer.isActive() ||
        m_waitTimer.interval() != kFirstPicturePollMs) {
        return;
    }
    // The header and the first frame lie at the start of the file: enough of it is written
    // long before the whole recording is.
    const QString part =
        m_core->PlayList().value(m_waitIndex) +
        QString::fromLatin1(kPartSuffix.data(), static_cast<qsizetype>(kPartSuffix.size()));
    const qint64 written = QFileInfo(part).size();
    // A part file that does not exist yet has size 0, so it ends here too and the next tick tries
    // again.
    if (written < 256 * 1024) {
        return;
    }
    VideoFileInfo info;
    QImage first;
    const bool read = CAviFile::Probe(part, info, &first);
    // A failure is normal while little is written: with 300 KB on disk the next tick, 20 ms later,
    // simply probes again. Once more than 16 MB yields no frame, the interval drops to 100 ms and
    // probing ends.
    if (first.isNull()) {
        // No video in it, or nothing decodable in what is written by far: the notice alone says
        // what is waited for, and the written part is not read again and again.
        if ((read && info.frameSize.isEmpty()) || written > kFirstPictureWithinBytes) {
            m_waitTimer.setInterval(kWholeRecordingPollMs);
        }
        return;
    }
    // Only the picture as shown is kept, not the frame at its own size.
    m_waitImage = first.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_waitPicture->setGeometry(rect());
    m_waitPicture->setPixmap(QPixmap::fromImage(m_waitImage));
    m_waitPicture->show();
    m_waitPicture->raise();
    // Raised after the picture, which covers the whole view and would hide the text.
    m_notice->raise();
    m_waitTimer.setInterval(kWholeRecordingPollMs);
    qCInfo(lcPlayer, "first picture of %d read from what is written", m_waitIndex);
}

// Can be called when nothing is waited for. The notice is hidden only if it is still the waiting
// one: any text shown since has cleared m_waitNotice and stays for its own time.
void CChildView::StopWaiting() {
    m_waitTimer.stop();
    m_waitIndex = -1;
    m_waitImage = QImage();
    m_waitPicture->hide();
    m_waitPicture->clear();
    if (m_waitNotice) {
        m_waitNotice = false;
        m_notice->hide();
    }
}

void CChildView::ShowNotice(const QString& text, int forMs) {
    m_waitNotice = false;
    m_notice->setText(text);
    m_notice->show();
    // Comes after show, since PlaceNotice skips a hidden label.
    PlaceNotice();
    if (forMs > 0) {
        m_noticeTimer.start(forMs);
    } else {
        // Stops the timer of an earlier notice, which would otherwise hide this lasting one.
        m_noticeTimer.stop();
    }
}

void CChildView::PlaceNotice() {
    if (m_notice == nullptr || !m_notice->isVisible()) {
        return;
    }
    // In a view 1000 wide the notice is 640 wide and starts at x = 180; in one 400 wide it is 384
    // wide and starts at x = 8. Its height follows from the wrapped text, and its lower edge stays
    // 12 above the bottom.
    const int noticeWidth = std::min(width() - 16, 640);
    const int noticeHeight = m_notice->heightForWidth(noticeWidth);
    m_notice->setGeometry((width() - noticeWidth) / 2, height() - noticeHeight - 12, noticeWidth,
                          noticeHeight);
    m_notice->raise();
}

void CChildView::LayoutVideo() {
    if (!m_core) {
        return;
    }
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Without a source the layout gets an empty size, whatever the core reports.
    const QSize native = m_window->GetSource().isEmpty() ? QSize() : m_core->NativeSize();
    m_layout = ComputeVideoLayout(native, m_core->Zoom(), rect(), barWidth, barWidth);
    // Without the blockers the first change of a bar would run MoveVideo with the other bar's old
    // value and overwrite the m_layout.video just computed.
    const QSignalBlocker blockH(m_horizontal);
    const QSignalBlocker blockV(m_vertical);
    m_horizontal->setRange(0, m_layout.horizontalMaximum);
    m_vertical->setRange(0, m_layout.verticalMaximum);
    // The bars hold the negated picture offset: a picture at x = -120 means a value of 120. The
    // ranges are set first because a scroll bar clamps its value to its range.
    m_horizontal->setValue(-m_layout.video.x());
    m_vertical->setValue(-m_layout.video.y());
    m_horizontal->setVisible(m_layout.horizontalBar);
    m_vertical->setVisible(m_layout.verticalBar);
    m_corner->setVisible(m_layout.corner);
    if (m_layout.horizontalBar) {
        m_horizontal->setGeometry(m_layout.horizontalRect);
        m_horizontal->raise();
    }
    if (m_layout.verticalBar) {
        m_vertical->setGeometry(m_layout.verticalRect);
        m_vertical->raise();
    }
    if (m_layout.corner) {
        m_corner->setGeometry(m_layout.cornerRect);
    }
    m_container->setGeometry(m_layout.container);
    m_container->SetPannable(m_layout.horizontalBar || m_layout.verticalBar);
    if (QWidget* video = m_window->Widget()) {
        video->setGeometry(m_layout.video);
        video->update();
    }
}

// Shifts the picture without computing a new layout: bar values 120 and 40 put its top left corner
// at (-120, -40). Also called from OnPan, where the bars' signals are blocked.
void CChildView::MoveVideo() {
    m_layout.video.moveTopLeft(QPoint(-m_horizontal->value(), -m_vertical->value()));
    if (QWidget* video = m_window->Widget()) {
        video->move(m_layout.video.topLeft());
    }
}

void CChildView::OnPan(int dx, int dy) {
    // With both bars silent, a diagonal pan moves the picture once, not once for each direction.
    const QSignalBlocker blockH(m_horizontal);
    const QSignalBlocker blockV(m_vertical);
    m_horizontal->setValue(PanPosition(m_horizontal->value(), dx, 0, m_horizontal->maximum()));
    m_vertical->setValue(PanPosition(m_vertical->value(), dy, 0, m_vertical->maximum()));
    MoveVideo();
}

void CChildView::SetVolumeSlider(int maximum, int position) {
    if (m_toolBar != nullptr) {
        // The slider's signals are blocked so that a change made by the core does not come back as
        // one made by the user. The range precedes the value, which is clamped to it.
        const QSignalBlocker block(m_toolBar->m_volumeSlider);
        m_toolBar->m_volumeSlider->setRange(0, maximum);
        m_toolBar->m_volumeSlider->setValue(position);
    }
}

// Without a toolbar the position is a fixed 1000, and IsMuteChecked answers false.
int CChildView::VolumeSliderPosition() const {
    return m_toolBar != nullptr ? m_toolBar->m_volumeSlider->value() : 1000;
}

bool CChildView::IsMuteChecked() const {
    return m_toolBar != nullptr && m_toolBar->m_mute->isChecked();
}

void CChildView::ShowMuted(bool muted) {
    if (m_toolBar != nullptr) {
        m_toolBar->ShowMuted(muted);
    }
}

void CChildView::SetPositionSlider(int percent) {
    // While the user holds the handle, playback must not pull it away.
    if (m_toolBar != nullptr && !m_toolBar->m_positionSlider->isSliderDown()) {
        const QSignalBlocker block(m_toolBar->m_positionSlider);
        m_toolBar->m_positionSlider->setValue(percent);
    }
}

void CChildView::SetTimeDisplay(const QString& text) {
    if (m_toolBar != nullptr) {
        m_toolBar->m_timeDisplay->setText(text);
    }
}

void CChildView::StartDelayTimer(int milliseconds) {
    m_delayTimer.start(milliseconds);
}

void CChildView::StopDelayTimer() {
    m_delayTimer.stop();
}

// Queued, so closeRequested is emitted from the event loop after the calling code has returned; a
// receiver may then take the view down without the core still being in the middle of a call.
void CChildView::PostClose() {
    QMetaObject::invokeMethod(this, &CChildView::closeRequested, Qt::QueuedConnection);
}

void CChildView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The notice is placed last because LayoutVideo raises the scroll bars, and the text has to
    // end up above them.
    LayoutVideo();
    PlaceNotice();
}

void CChildView::keyPressEvent(QKeyEvent* event) {
    // Escape stops here; other keys go to the base class, which leaves them for the parent widget.
    if (event->key() == Qt::Key_Escape) {
        emit escapePressed();
        return;
    }
    QWidget::keyPressEvent(event);
}

#include "moc_CChildView.cpp"
