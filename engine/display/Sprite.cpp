/*
 * Shows one frame of an image sheet, chosen by a current sequence and a 1-based position in it.
 * Changing either measures the sprite again, and Draw looks up the frame by the same rule, so size
 * and picture agree. Without a sheet, or with a frame number outside it, the size is zero and
 * nothing is drawn.
 */
#include "engine/display/Sprite.h"

#include "engine/display/RenderContext.h"

namespace engine
{
Sprite::Sprite(std::shared_ptr<const ImageSheet> sheet, std::vector<Sequence> sequences)
    : mSheet(std::move(sheet)), mSequences(std::move(sequences))
{
    UpdateSize();
}

void Sprite::SetSequence(const std::string& name)
{
    for (size_t i = 0; i < mSequences.size(); ++i)
        if (mSequences[i].name == name)
        {
            Assign(mSeq, i);
            // Back to 1, since the old position may lie past the new sequence's end and SheetFrame
            // does not check it.
            Assign(mFrameInSeq, 1);
            UpdateSize();
            return;
        }
}

const std::string& Sprite::SequenceName() const
{
    static const std::string none;
    // The result is a reference, so the fallback must be a static string that outlives the call.
    return mSeq < mSequences.size() ? mSequences[mSeq].name : none;
}

void Sprite::SetFrame(int indexInSequence)
{
    if (mSeq >= mSequences.size())
        return;
    const int n = static_cast<int>(mSequences[mSeq].frames.size());
    if (indexInSequence < 1 || indexInSequence > n)
        return;
    Assign(mFrameInSeq, indexInSequence);
    UpdateSize();
}

int Sprite::SheetFrame() const
{
    // Without sequences a sprite shows the sheet's first frame.
    if (mSeq >= mSequences.size() || mSequences[mSeq].frames.empty())
        return 1;
    // Positions count from 1: position 3 reads frames[2].
    return mSequences[mSeq].frames[static_cast<size_t>(mFrameInSeq - 1)];
}

void Sprite::UpdateSize()
{
    const int frame = SheetFrame();
    if (mSheet && frame >= 1 && frame <= mSheet->Info().FrameCount())
    {
        const engine::SheetFrame& f = mSheet->Info().Frame(frame);
        SetSize(f.DrawnWidth(), f.DrawnHeight());
    }
    else
        SetSize(0, 0);
}

void Sprite::Draw(RenderContext& ctx) const
{
    const int frame = SheetFrame();
    if (mSheet && frame >= 1 && frame <= mSheet->Info().FrameCount())
        ctx.DrawSheetFrame(*mSheet, mSheet->Info().Frame(frame), LocalBounds());
}
} // namespace engine
