// Stands in for the player inside test packages: waits for the recordings still being extracted,
// then writes its arguments, the play list and the files beside it into the file named by
// RUNNER_TEST_RECORD.
// RUNNER_TEST_PLAYER_EXTRACT=k: extracts entry k from the package given by -n first, as the
// player does on demand. RUNNER_TEST_PLAYER_WAIT=1: waits to be stopped after recording.

#include "CSelfExtractor.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const char* recordPath = std::getenv("RUNNER_TEST_RECORD");
    if (!recordPath || argc < 2) {
        return 2;
    }
    const std::vector<std::string> args(argv + 1, argv + argc);
    const fs::path listPath = args[0];
    const fs::path folder = listPath.parent_path();

    if (const char* extract = std::getenv("RUNNER_TEST_PLAYER_EXTRACT")) {
        for (std::size_t i = 0; i + 1 < args.size(); ++i) {
            if (args[i] == "-n") {
                CSelfExtractor extractor;
                extractor.ExtractEntry(std::atoi(extract), folder.string(), args[i + 1], nullptr);
            }
        }
    }

    // As the player does, waits for the recordings the runner still extracts (NAME.part).
    for (int i = 0; i < 200; ++i) {
        bool pending = false;
        for (const auto& entry : fs::directory_iterator(folder)) {
            pending = pending || entry.path().extension() == ".part";
        }
        if (!pending) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    std::ifstream listFile(listPath, std::ios::binary);
    const std::string list((std::istreambuf_iterator<char>(listFile)),
                           std::istreambuf_iterator<char>());

    const std::string temporary = std::string(recordPath) + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << "pid\t" << ::getpid() << '\n';
        for (const std::string& a : args) {
            out << "arg\t" << a << '\n';
        }
        out << "list\t" << list << '\n';
        for (const auto& entry : fs::directory_iterator(folder)) {
            struct stat st {};
            ::stat(entry.path().c_str(), &st);
            out << "file\t" << entry.path().filename().string() << '\t' << st.st_size << '\t'
                << ((st.st_mode & S_IXUSR) ? 'x' : '-') << '\n';
        }
    }
    // Appears whole, so that a waiting test never reads half a record.
    fs::rename(temporary, recordPath);

    if (std::getenv("RUNNER_TEST_PLAYER_WAIT")) {
        for (int i = 0; i < 600; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return 3;
    }
    return 0;
}
