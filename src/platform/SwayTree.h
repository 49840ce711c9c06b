#pragma once
// Finds a window in sway's tree of containers: the JSON answer to its IPC request GET_TREE,
// where every window is a node with its process id (pid), its title (name) and its container
// id, under "nodes" when tiled and under "floating_nodes" when floating.
#include <optional>
#include <QByteArray>
#include <QSize>
#include <QString>

namespace vantel {

struct SwayWindow {
    qint64 containerId = 0;
    bool floating = false;
    QSize size; // of its container ("rect")
};

// The first window of process pid titled title; none when the tree holds no such window or is
// not sway's JSON.
std::optional<SwayWindow> FindSwayWindow(const QByteArray& tree, qint64 pid, const QString& title);

} // namespace vantel
