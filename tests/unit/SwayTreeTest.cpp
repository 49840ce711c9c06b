/*
 * Checks FindSwayWindow, which takes a sway GET_TREE reply and picks the container that belongs to
 * one process and carries one title, reporting its id, whether it floats and its size. Each row
 * runs it over kTree or over a reply that is not a tree, and compares the result field by field.
 */
#include "platform/SwayTree.h"

#include "CaseName.h"

#include <gtest/gtest.h>

using namespace vantel;

namespace {

using vantel::test::PrintTo;

// An output with one workspace: a tiled window of process 7 ("Game") beside one of process 8,
// and a floating window of process 7 ("Cleaner"), as sway's GET_TREE answers (abridged).
constexpr char kTree[] = R"({"id": 1, "type": "root", "name": "root", "nodes": [
  {"id": 3, "type": "output", "name": "HEADLESS-1", "nodes": [
    {"id": 4, "type": "workspace", "name": "1",
     "nodes": [{"id": 5, "type": "con", "name": "Game", "pid": 7, "nodes": []},
               {"id": 6, "type": "con", "name": "Game", "pid": 8, "nodes": []}],
     "floating_nodes": [{"id": 9, "type": "floating_con", "name": "Cleaner", "pid": 7,
                         "rect": {"x": 100, "y": 50, "width": 1400, "height": 800},
                         "nodes": []}]}]}]})";

struct TreeCase {
    const char* name;
    const char* tree;
    qint64 pid;
    const char* title;
    std::optional<SwayWindow> expected;
};

class FindSwayWindowTable : public testing::TestWithParam<TreeCase> {};

TEST_P(FindSwayWindowTable, FindsTheWindowOfThisProcessByItsTitle) {
    const TreeCase& row = GetParam();
    const std::optional<SwayWindow> found =
        FindSwayWindow(QByteArray(row.tree), row.pid, QString::fromUtf8(row.title));
    // Presence is compared first with ASSERT, so the test stops before the fields of an empty
    // optional are read.
    ASSERT_EQ(found.has_value(), row.expected.has_value());
    if (found) {
        EXPECT_EQ(found->containerId, row.expected->containerId);
        EXPECT_EQ(found->floating, row.expected->floating);
        EXPECT_EQ(found->size, row.expected->size);
    }
}

// A match needs both pid and title: pid 8 with Game finds container 6, not 5, while pid 10 or the
// title Exit finds nothing. The tiled nodes in kTree carry no rect and are expected with size 0 by
// 0, the floating one with its 1400 by 800. A reply that is not JSON, or is empty, gives no window
// rather than an error.
INSTANTIATE_TEST_SUITE_P(
    Trees, FindSwayWindowTable,
    testing::Values(TreeCase{"tiled", kTree, 7, "Game", SwayWindow{5, false, {0, 0}}},
                    TreeCase{"same_title_other_process", kTree, 8, "Game",
                             SwayWindow{6, false, {0, 0}}},
                    TreeCase{"floating", kTree, 7, "Cleaner", SwayWindow{9, true, {1400, 800}}},
                    TreeCase{"not_yet_shown", kTree, 7, "Exit", std::nullopt},
                    TreeCase{"other_process_only", kTree, 10, "Game", std::nullopt},
                    TreeCase{"not_json", "i3-ipc", 7, "Game", std::nullopt},
                    TreeCase{"empty", "", 7, "Game", std::nullopt}),
    vantel::test::CaseName());

} // namespace
