// Open and Save As: the request is read from OPENFILENAME, answered through
// the file-dialog seam, checked as the platform's dialog checks (a file or
// folder that must exist), given the default extension, and written back.
#include "platform/user/commdlg.h"

#include <sys/stat.h>

#include <QFileDialog>
#include <QWidget>
#include <cstring>
#include <filesystem>

#include "platform/user/seams.h"
#include "platform/user/window_internal.h"

namespace {

DWORD lastError = 0;

std::vector<std::pair<std::string, std::string>> parseFilters(LPCSTR list) {
    std::vector<std::pair<std::string, std::string>> filters;
    if (list == nullptr) return filters;
    while (*list != '\0') {
        std::string description = list;
        list += description.size() + 1;
        std::string pattern = list;
        filters.emplace_back(description, pattern);
        if (pattern.empty()) break;  // a description without a pattern ends the list
        list += pattern.size() + 1;
    }
    return filters;
}

size_t nameOffset(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? 0 : slash + 1;
}

bool exists(const std::string& path, bool folder) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && (folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode));
}

std::string currentFolder() {
    std::error_code failed;
    std::filesystem::path folder = std::filesystem::current_path(failed);
    return failed ? std::string(".") : folder.string();
}

std::string folderOf(const std::string& path) {
    size_t offset = nameOffset(path);
    if (offset == 0) return ".";
    return offset == 1 ? path.substr(0, 1) : path.substr(0, offset - 1);
}

BOOL fileDialog(OPENFILENAME* ofn, bool save) {
    lastError = 0;
    if (ofn == nullptr || ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) {
        lastError = FNERR_INVALIDFILENAME;
        return FALSE;
    }
    FileDialogShown shown{ofn->hwndOwner,
                          save,
                          parseFilters(ofn->lpstrFilter),
                          ofn->nFilterIndex == 0 ? 1 : static_cast<int>(ofn->nFilterIndex),
                          std::string(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile)),
                          ofn->lpstrInitialDir && *ofn->lpstrInitialDir ? ofn->lpstrInitialDir : currentFolder(),
                          ofn->lpstrTitle ? ofn->lpstrTitle : "",
                          ofn->Flags,
                          ofn->lpstrDefExt ? ofn->lpstrDefExt : ""};
    std::optional<std::string> answer = askFileDialog(shown);
    if (!answer || answer->empty()) return FALSE;
    std::string path = *answer;
    if (!shown.defaultExtension.empty() && path.find('.', nameOffset(path)) == std::string::npos) {
        path += "." + shown.defaultExtension;
    }
    // The dialog itself refuses what must exist and does not.
    if (((ofn->Flags & OFN_FILEMUSTEXIST) && !exists(path, false)) ||
        ((ofn->Flags & OFN_PATHMUSTEXIST) && !exists(folderOf(path), true))) {
        lastError = FNERR_INVALIDFILENAME;
        return FALSE;
    }
    if (path.size() + 1 > ofn->nMaxFile) {
        // The platform leaves the size needed in the first two bytes.
        lastError = FNERR_BUFFERTOOSMALL;
        if (ofn->nMaxFile >= 2) {
            WORD needed = static_cast<WORD>(std::min<size_t>(path.size() + 1, 0xFFFF));
            memcpy(ofn->lpstrFile, &needed, sizeof needed);
        }
        return FALSE;
    }
    memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    // As on the platform, the chosen file's folder becomes the current one:
    // the next dialog starts there, and relative names go there.
    if (!(ofn->Flags & OFN_NOCHANGEDIR)) {
        std::error_code failed;
        std::filesystem::current_path(folderOf(path), failed);
    }
    size_t offset = nameOffset(path);
    size_t dot = path.find_last_of('.');
    ofn->nFileOffset = static_cast<WORD>(offset);
    ofn->nFileExtension = static_cast<WORD>(dot != std::string::npos && dot >= offset ? dot + 1 : 0);
    if (ofn->lpstrFileTitle != nullptr && ofn->nMaxFileTitle > 0) {
        std::string title = path.substr(offset).substr(0, ofn->nMaxFileTitle - 1);
        memcpy(ofn->lpstrFileTitle, title.c_str(), title.size() + 1);
    }
    return TRUE;
}

}  // namespace

// The toolkit's own dialog, the same on every machine (never a native one).
std::optional<std::string> showRealFileDialog(const FileDialogShown& shown) {
    QWidget* parent = isLiveWindow(shown.owner) ? shown.owner->widget->window() : nullptr;
    QFileDialog dialog(parent, fromProgramText(shown.title.c_str()));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(shown.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode((shown.flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!(shown.flags & OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Given to the toolkit as well, so that its overwrite question names the real file.
    dialog.setDefaultSuffix(QString::fromLocal8Bit(shown.defaultExtension.c_str()));
    // The program's filter names are shown as they are (their patterns
    // are often in them already), and "*.*" is every file, as on the platform.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    QStringList filters;
    for (const auto& [description, pattern] : shown.filters) {
        QStringList patterns = QString::fromLocal8Bit(pattern.c_str()).split(';', Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            if (p.trimmed() == "*.*") p = "*";
        }
        filters << fromProgramText(description.c_str()) + " (" + patterns.join(' ') + ")";
    }
    dialog.setNameFilters(filters);
    if (shown.filterIndex >= 1 && shown.filterIndex <= filters.size()) {
        dialog.selectNameFilter(filters[shown.filterIndex - 1]);
    }
    if (!shown.initialDirectory.empty()) dialog.setDirectory(QString::fromLocal8Bit(shown.initialDirectory.c_str()));
    if (!shown.initialFile.empty()) dialog.selectFile(QString::fromLocal8Bit(shown.initialFile.c_str()));
    ForeignModalLoop loop;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front().toLocal8Bit().toStdString();
}

BOOL GetOpenFileName(OPENFILENAME* ofn) { return fileDialog(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return fileDialog(ofn, true); }
DWORD CommDlgExtendedError() { return lastError; }
