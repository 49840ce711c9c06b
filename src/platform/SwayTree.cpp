/*
 * Searches the JSON of sway's tree for a window by process id and title, walking every container
 * depth first and noting whether each one lies under a floating branch.
 */
#include "platform/SwayTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>

namespace vantel {

namespace {

std::optional<SwayWindow> FindIn(const QJsonObject& node, qint64 pid, const QString& title,
                                 bool floating) {
    // Only windows carry a pid; outputs, workspaces and split containers have none.
    if (node.value("pid").toInteger(-1) == pid && node.value("name").toString() == title)
        return SwayWindow{node.value("id").toInteger(), floating,
                          QSize(node["rect"]["width"].toInt(), node["rect"]["height"].toInt())};
    // Tiled children keep their parent's floating state, while anything under floating_nodes is
    // floating, and so is its whole subtree.
    const std::pair<const char*, bool> children[] = {{"nodes", floating}, {"floating_nodes", true}};
    for (const auto& [key, floats] : children) {
        for (const QJsonValue& child : node.value(QLatin1String(key)).toArray()) {
            if (auto found = FindIn(child.toObject(), pid, title, floats))
                return found;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<SwayWindow> FindSwayWindow(const QByteArray& tree, qint64 pid, const QString& title) {
    const QJsonDocument document = QJsonDocument::fromJson(tree);
    // Text that is not JSON, or whose top level is an array, gives no window.
    if (!document.isObject())
        return std::nullopt;
    return FindIn(document.object(), pid, title, false);
}

} // namespace vantel
