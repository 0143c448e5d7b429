// The real video window (Qt Multimedia on its GStreamer backend) inside the main window: the
// picture stays inside the view's viewport at every size, zoom and pan, in the window and in full
// screen, shows its first frame when opened, and nothing shows while nothing is open.

#include "CDlgBarListView.h"
#include "CFullScreenWnd.h"
#include "CMainFrame.h"
#include "CMediaToolBar.h"
#include "CQtVideoWindow.h"
#include "CToolBarContainer.h"
#include "TestMedia.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <memory>

#include <gtest/gtest.h>

namespace {

// The recordings' colour, found nowhere else in the window.
constexpr char kVideoColour[] = "color=c=0x8000FF";

bool IsVideoPixel(QRgb pixel) {
    return qAbs(qRed(pixel) - 0x80) < 40 && qGreen(pixel) < 50 && qBlue(pixel) > 200;
}

class VideoSurfaceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
        s_media = std::make_unique<QTemporaryDir>();
        for (const char* size : {"1024x768", "640x480"}) {
            const QString path = s_media->filePath(QStringLiteral("plain_%1.avi").arg(size));
            ASSERT_TRUE(playertest::MakeAvi(path, {"-c:v", "mjpeg"}, 2.0, QString::fromLatin1(size),
                                            false, QString::fromLatin1(kVideoColour)));
        }
    }
    static void TearDownTestSuite() { s_media.reset(); }
    static QString Recording(const char* name) {
        return s_media->filePath(QString::fromLatin1(name));
    }

    // A main window on the real video window, shown at `size`, the first recording opened.
    void Open(const QStringList& playList, QSize size = QSize(800, 600)) {
        frame = std::make_unique<CMainFrame>(playList);
        ASSERT_TRUE(frame->IsValid());
        frame->View()->Core().SetPlayList(playList);
        frame->resize(size);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        if (!playList.isEmpty()) {
            frame->ListBar()->SelectTrack(0);
            ASSERT_TRUE(frame->View()->Core().IsFileOpen());
        }
        QTest::qWait(100);
    }

    QWidget* Surface() const {
        return frame->View()->Container()->findChild<QWidget*>(QStringLiteral("VideoWindow"));
    }
    QRect InFrame(const QWidget* w) const {
        return QRect(w->mapTo(frame.get(), QPoint(0, 0)), w->size());
    }
    QRect Viewport() const { return InFrame(frame->View()->Container()); }

    // A native window inside the view would be drawn over its neighbours, unclipped.
    void ExpectNoNativeWindowInTheView() {
        QList<QWidget*> widgets = frame->View()->findChildren<QWidget*>();
        widgets << frame->View();
        for (QWidget* w : widgets) {
            EXPECT_FALSE(w->testAttribute(Qt::WA_NativeWindow)) << w->objectName().toStdString();
        }
    }

    // The picture is drawn by the window itself, clipped by the viewport: no native window in the
    // view, the surface's visible part inside the viewport, the scroll bars and the corner
    // box beside it, and on screen no video pixel outside the viewport while it is full of them.
    void ExpectInsideViewport(const std::string& label) {
        SCOPED_TRACE(label);
        ExpectNoNativeWindowInTheView();
        QWidget* surface = Surface();
        ASSERT_NE(surface, nullptr);
        ASSERT_TRUE(surface->isVisible());
        const QRect viewport = Viewport();
        ASSERT_FALSE(viewport.isEmpty());
        EXPECT_TRUE(InFrame(frame->View()).contains(viewport));
        const QRect shown = surface->visibleRegion().boundingRect().translated(
            surface->mapTo(frame.get(), QPoint(0, 0)));
        EXPECT_TRUE(viewport.contains(shown)) << "shown " << shown.x() << "," << shown.y() << " "
                                              << shown.width() << "x" << shown.height();
        CChildView* view = frame->View();
        for (QWidget* beside : {static_cast<QWidget*>(view->HorizontalBar()),
                                static_cast<QWidget*>(view->VerticalBar()), view->CornerBox()}) {
            if (beside->isVisible()) {
                EXPECT_FALSE(InFrame(beside).intersects(viewport))
                    << beside->objectName().toStdString();
            }
        }

        const QImage shot = frame->grab().toImage();
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (IsVideoPixel(shot.pixel(x, y))) {
                    ++(viewport.contains(x, y) ? inside : outside);
                }
            }
        }
        EXPECT_EQ(outside, 0);
        // In full screen the toolbar strip lies over the top of the picture while it is shown.
        int covered = 0;
        if (const QWidget* strip = frame->ToolBarContainer(); strip->isVisible()) {
            const QRect over =
                QRect(frame->mapFromGlobal(strip->mapToGlobal(QPoint(0, 0))), strip->size())
                    .intersected(viewport);
            covered = over.width() * over.height();
        }
        EXPECT_GE(inside, (viewport.width() * viewport.height() - covered) * 95 / 100);
    }

    static inline std::unique_ptr<QTemporaryDir> s_media;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(VideoSurfaceTest, LargeRecordingsStayInsideTheViewAtEveryZoomAndPan) {
    const struct {
        const char* recording;
        int zoom;
        bool bars; // the zoomed picture is larger than the view both ways
    } cases[] = {
        {"plain_1024x768.avi", 100, true}, {"plain_1024x768.avi", 150, true},
        {"plain_1024x768.avi", 200, true}, {"plain_640x480.avi", 150, true},
        {"plain_640x480.avi", 50, false},
    };
    for (const auto& c : cases) {
        const std::string label = std::string(c.recording) + " at " + std::to_string(c.zoom);
        Open({Recording(c.recording)});
        frame->View()->Core().SetZoom(c.zoom);
        QTest::qWait(50);
        EXPECT_EQ(frame->View()->HorizontalBar()->isVisible(), c.bars) << label;
        ExpectInsideViewport(label);
        if (!c.bars) {
            continue;
        }
        // Dragging the picture far beyond its corner pans it to its end, never out of the view.
        QWidget* container = frame->View()->Container();
        QTest::mousePress(container, Qt::LeftButton, {}, QPoint(300, 300));
        QMouseEvent move(QEvent::MouseMove, QPointF(-2000, -2000),
                         container->mapToGlobal(QPointF(-2000, -2000)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(container, &move);
        QTest::qWait(200);
        QTest::mouseRelease(container, Qt::LeftButton, {}, QPoint(-2000, -2000));
        QScrollBar* horizontal = frame->View()->HorizontalBar();
        EXPECT_EQ(horizontal->value(), horizontal->maximum()) << label;
        EXPECT_GT(horizontal->value(), 0) << label;
        EXPECT_EQ(Surface()->pos(),
                  QPoint(-horizontal->value(), -frame->View()->VerticalBar()->value()));
        ExpectInsideViewport(label + ", panned");
    }
}

TEST_F(VideoSurfaceTest, FullScreenKeepsThePictureInsideTheView) {
    Open({Recording("plain_1024x768.avi"), Recording("plain_640x480.avi")});
    frame->View()->Core().SetZoom(150);
    // The Full Screen button of the media toolbar.
    QWidget* button = frame->MediaToolBar()->widgetForAction(frame->MediaToolBar()->m_fullScreen);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(frame->IsFullScreen());
    QTest::qWait(200);
    EXPECT_TRUE(frame->View()->VerticalBar()->isVisible());
    ExpectInsideViewport("full screen at 150, bars shown");
    // The mouse away from the bars hides them; the picture takes the whole screen.
    frame->AutoHideStep(QPoint(frame->width() / 2, frame->height() / 2));
    QTest::qWait(50);
    ASSERT_FALSE(frame->ToolBarContainer()->isVisible());
    ExpectInsideViewport("full screen at 150, bars hidden");
    frame->View()->Core().SetZoom(100);
    QTest::qWait(50);
    ExpectInsideViewport("full screen at 100");
}

TEST_F(VideoSurfaceTest, NothingShowsWhileNothingIsOpen) {
    Open({});
    QWidget* surface = Surface();
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->isVisible());
    ExpectNoNativeWindowInTheView();
    const QImage view = frame->View()->grab().toImage();
    EXPECT_EQ(view.pixel(view.width() / 2, view.height() / 2), 0xFFABABABu);
}

// Every codec shows its first frame as soon as it is opened, before Play; playing then draws the
// frames that follow.
TEST_F(VideoSurfaceTest, FirstFrameShowsWhenOpenedAndPlayingMovesOn) {
    const struct {
        const char* name;
        QStringList codec;
    } codecs[] = {
        {"mjpeg", {"-c:v", "mjpeg"}},
        {"msvideo1", {"-c:v", "msvideo1"}},
        {"raw", {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}},
    };
    for (const auto& c : codecs) {
        SCOPED_TRACE(c.name);
        const QString path = s_media->filePath(QStringLiteral("count_%1.avi").arg(c.name));
        ASSERT_TRUE(playertest::MakeAvi(path, c.codec, 3.0, QStringLiteral("320x240"), false,
                                        QStringLiteral("testsrc")));
        Open({path});
        const QImage first = Surface()->grab().toImage();
        // testsrc has no black in its first frame; an empty surface is black.
        int black = 0;
        for (int y = 0; y < first.height(); y += 4) {
            for (int x = 0; x < first.width(); x += 4) {
                const QRgb p = first.pixel(x, y);
                black += qRed(p) < 16 && qGreen(p) < 16 && qBlue(p) < 16;
            }
        }
        EXPECT_LT(black, first.width() * first.height() / 16 / 4) << "the first frame is black";
        EXPECT_EQ(frame->View()->Core().PlayState(), StateStopped);

        frame->View()->Core().Play();
        EXPECT_TRUE(QTest::qWaitFor([&] { return Surface()->grab().toImage() != first; }, 5000))
            << "the picture does not move while playing";
    }
}

// The first frame read from the file reaches the screen before the media framework and the sound
// output start (they take long); a window that is never painted gets them when it plays.
TEST_F(VideoSurfaceTest, TheFirstFrameIsOnScreenBeforeTheMediaPlayerStarts) {
    const QString path = Recording("plain_640x480.avi");
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "never shown");
        frame = std::make_unique<CMainFrame>(QStringList{path});
        ASSERT_TRUE(frame->IsValid());
        CPlaybackCore& core = frame->View()->Core();
        core.SetPlayList({path});
        auto* window = dynamic_cast<CQtVideoWindow*>(&core.Window());
        ASSERT_NE(window, nullptr);
        if (shown) {
            frame->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        }
        frame->ListBar()->SelectTrack(0);
        ASSERT_TRUE(core.IsFileOpen());
        EXPECT_FALSE(window->HasMedia()) << "made before the first picture was painted";
        if (shown) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->HasMedia(); }, 5000));
            const QImage shot = frame->grab().toImage();
            const QPoint centre = Surface()->mapTo(frame.get(), Surface()->rect().center());
            EXPECT_TRUE(IsVideoPixel(shot.pixel(centre)));
        } else {
            QTest::qWait(200);
            EXPECT_FALSE(window->HasMedia());
            core.Play();
            EXPECT_TRUE(window->HasMedia());
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->GetPosition() > 0; }, 5000))
                << "does not play";
        }
    }
}

} // namespace
