// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <cstdint>

// Capacity of a tree table. Children of node t are 2t+1 and 2t+2, so nodes
// 199 and above are never split.
constexpr int MAX_DATA_TREE = 400;

// Marker values of TreeNode::res besides class codes.
constexpr uint8_t EMPTY_NODE = 33;         // '!'
constexpr uint8_t NO_CLASS_ANSWERS = 44;   // ',': the class question has no answers
constexpr uint8_t NO_SPLIT_ACCEPTED = 66;  // 'B': written by a search that accepted nothing

struct TreeNode {
  // Class predicted where a walk ends here, or a marker.
  uint8_t res;
  // Question tested here, 1..13.
  uint8_t splitVar;
  // A record goes left when its code[splitVar] is below this.
  uint8_t splitPoint;
  // Error of the split that created the node; -1.0 in empty nodes and the root.
  double error;
};

using TreeTable = std::array<TreeNode, MAX_DATA_TREE>;
