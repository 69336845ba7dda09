// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The program's one document. It holds nothing: nothing is saved or loaded.
class CZentrelDoc {
 public:
  virtual ~CZentrelDoc() = default;
  virtual void Serialize() {}
  virtual bool OnNewDocument() { return true; }
};
