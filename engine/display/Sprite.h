#pragma once

#include "engine/display/DisplayObject.h"
#include "engine/display/ImageSheet.h"

#include <memory>
#include <vector>

namespace engine
{
// A frame of an image sheet, switched by sequence or frame. Every sequence this engine is
// asked to show holds a still frame; SetFrame picks the n-th frame of the current sequence.
class Sprite : public DisplayObject
{
  public:
    Sprite(std::shared_ptr<const ImageSheet> sheet, std::vector<Sequence> sequences);

    // Switches to the named sequence, showing its first frame. Unknown names are ignored.
    void SetSequence(const std::string& name);
    const std::string& SequenceName() const;
    // 1-based index into the current sequence's frames.
    void SetFrame(int indexInSequence);
    int FrameInSequence() const { return mFrameInSeq; }
    // The sheet frame number shown now.
    int SheetFrame() const;
    const ImageSheet* Sheet() const { return mSheet.get(); }

    void Draw(RenderContext& ctx) const override;

  private:
    void UpdateSize();
    std::shared_ptr<const ImageSheet> mSheet;
    std::vector<Sequence> mSequences;
    size_t mSeq = 0;
    int mFrameInSeq = 1;
};
} // namespace engine
