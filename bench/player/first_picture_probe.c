/* Starts a command and prints the seconds from its start to the first picture in an area of the
 * X screen: the first time the area is not one flat colour. Polls the root window every 20 ms
 * (a grab of the area costs well under a millisecond), so the figure is precise to about that.
 *
 *   first_picture_probe [-g WxH+X+Y] [-t SECONDS] [-o FILE.ppm] COMMAND [ARG...]
 *
 * Prints "none" when no picture came within the time limit. The command's process group is
 * ended afterwards. -o keeps the grab that counted, to look at. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <math.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

/* The spread of the grey levels, 0..1: a flat area is 0, the noisy recording is far above the
 * threshold even in one colour bar. */
static double spread(XImage* image) {
    double sum = 0.0, squares = 0.0;
    long n = 0;
    for (int y = 0; y < image->height; y += 2) {
        for (int x = 0; x < image->width; x += 2) {
            const unsigned long p = XGetPixel(image, x, y);
            const double grey =
                (double)(((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / (3.0 * 255.0);
            sum += grey;
            squares += grey * grey;
            ++n;
        }
    }
    if (n == 0) {
        return 0.0;
    }
    const double mean = sum / (double)n;
    const double variance = squares / (double)n - mean * mean;
    return variance > 0.0 ? sqrt(variance) : 0.0;
}

static void save(XImage* image, const char* path) {
    FILE* f = fopen(path, "wb");
    if (f == NULL) {
        return;
    }
    fprintf(f, "P6\n%d %d\n255\n", image->width, image->height);
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8),
                                          (unsigned char)p};
            fwrite(rgb, 1, 3, f);
        }
    }
    fclose(f);
}

int main(int argc, char** argv) {
    unsigned width = 200, height = 200;
    int left = 100, top = 150;
    double limit = 60.0;
    long period_ms = 20;
    const char* keep = NULL;
    int opt;
    while ((opt = getopt(argc, argv, "+g:t:p:o:")) != -1) {
        switch (opt) {
        case 'g':
            if (sscanf(optarg, "%ux%u+%d+%d", &width, &height, &left, &top) != 4 || width == 0 ||
                height == 0) {
                fprintf(stderr, "first_picture_probe: bad area %s\n", optarg);
                return 2;
            }
            break;
        case 't':
            limit = atof(optarg);
            break;
        case 'p':
            period_ms = atol(optarg);
            if (period_ms < 1 || period_ms > 1000) {
                fprintf(stderr, "first_picture_probe: bad period %s\n", optarg);
                return 2;
            }
            break;
        case 'o':
            keep = optarg;
            break;
        default:
            return 2;
        }
    }
    if (optind >= argc) {
        fprintf(stderr, "usage: first_picture_probe [-g WxH+X+Y] [-t S] [-p MS] [-o F.ppm] COMMAND...\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "first_picture_probe: no X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);

    const double start = now();
    const pid_t child = fork();
    if (child < 0) {
        perror("fork");
        return 2;
    }
    if (child == 0) {
        setpgid(0, 0);
        execvp(argv[optind], argv + optind);
        perror(argv[optind]);
        _exit(127);
    }
    setpgid(child, child);

    double found = -1.0;
    const struct timespec pause = {period_ms / 1000, (period_ms % 1000) * 1000 * 1000};
    while (now() - start < limit) {
        XImage* image = XGetImage(display, root, left, top, width, height, AllPlanes, ZPixmap);
        if (image != NULL) {
            const double t = now() - start;
            const int picture = spread(image) > 0.01;
            if (picture && keep != NULL) {
                save(image, keep);
            }
            XDestroyImage(image);
            if (picture) {
                found = t;
                break;
            }
        }
        if (waitpid(child, NULL, WNOHANG) == child) {
            break; /* ended without a picture */
        }
        nanosleep(&pause, NULL);
    }
    if (found >= 0.0) {
        printf("%.3f\n", found);
    } else {
        printf("none\n");
    }
    fflush(stdout);
    kill(-child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(display);
    return found >= 0.0 ? 0 : 1;
}
