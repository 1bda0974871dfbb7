#pragma once
// The animating image: a flip-book of up to 8 frames, each a textured rectangle taken from one of the
// widget's child images, played by up to 4 sequences that give a frame count and a frame rate. The
// game plays, reverses and stops a sequence by notification, with a play mode (once, loop, ping-pong)
// and a repeat count (0xFFFF: for ever). Only the current frame is drawn, never the children.
#include "Kelvo/Independent/Core/Kelvo_String.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Bounding_Rectangle.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_UV_Set.h"
#include "Kelvo/Independent/GUIMenu/Kelvo_GUIMenu_Widget_Base.h"

// One frame: the texture of a child image, the rectangle relative to the widget (MinX, MinY hold x
// and y, MaxX, MaxY the width and the height) and the texture coordinates of two corners.
struct ANIMIMAGE_FRAME
{
	u32 uHashTextureName = 0;
	Kelvo_String xTextureName;
	u32 uTexureID = 0xFFFFFFFFu;
	Kelvo_Bounding_Rectangle xRect{0.0f, 0.0f, 0.0f, 0.0f};
	Kelvo_GUIMenu_UV axUV[2] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
};

// A sequence: its frame count (the ids held), its frame ids (kept, not used for drawing) and its rate.
struct ANIMIMAGE_SEQUENCE
{
	u16 uMaxNumberFrames = 0;
	u16 uCurrentNumFrames = 0;
	u32* puSequenceFrameId = nullptr; // owned; none while the slot is free
	f32 fFPS = 0.0f;
};

class Kelvo_GUIMenu_Widget_AnimatingImage : public Kelvo_GUIMenu_Widget_Base
{
public:
	static constexpr u32 MAX_FRAMES = 8;
	static constexpr u32 MAX_SEQUENCES = 4;
	static constexpr u16 NO_FRAME = 65535;
	static constexpr u32 NO_SEQUENCE = 0xFFFFFFFFu;
	static constexpr u16 REPEAT_FOR_EVER = 0xFFFF;
	static constexpr u32 TEXTURE_NAME_BYTES = 256;
	// At most this many frames are stepped in one update; time beyond them is dropped.
	static constexpr u32 MAX_STEPS_PER_UPDATE = 1000;
	enum Mode : u16
	{
		MODE_STOPPED = 0,
		MODE_ONCE = 1,
		MODE_LOOP = 2,
		MODE_PING_PONG = 3,
	};

	Kelvo_GUIMenu_Widget_AnimatingImage();
	~Kelvo_GUIMenu_Widget_AnimatingImage() override;

	// The current frame's quad, with a valid current sequence; nothing for a counter past the frames
	// or while hidden.
	void Render(u32 uStateMask) override;
	// Steps the counter by the mode at the sequence's rate times the scale.
	void Update(f32 fDeltaTime) override;
	bool ReadFromChunkStream(Kelvo_Chunk_Stream& rxStream, Kelvo_GUIMenu_Root* pxParent, u32 uVersion) override;
	// Only image elements.
	bool AddToThisContainer(Kelvo_GUIMenu_Root* pxChild) override;
	u32 OnInit(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnDeInit(const Kelvo_Message_GUIMenu_Notify*) override { return 1; }
	// Play (1), play reversed (2) and stop (3); the data word holds the sequence in bits 0-7, the mode
	// in bits 8-15 and the repeat count in bits 16-31.
	u32 OnDataChange(const Kelvo_Message_GUIMenu_Notify* pxMsg) override;
	u32 OnDataRequest(const Kelvo_Message_GUIMenu_Notify*) override { return 1; }
	u32 OnClicked(const Kelvo_Message_GUIMenu_Notify*) override { return 1; }
	u32 OnRollIn(const Kelvo_Message_GUIMenu_Notify*) override { return 1; }
	u32 OnRollOut(const Kelvo_Message_GUIMenu_Notify*) override { return 1; }
	u32 OnEnable(const Kelvo_Message_GUIMenu_Notify*) override { return 1; }
	void SetupDefaultElements() override {}

	// The frame's index, or 65535 when 8 are held or no child image has the texture.
	u16 AddFrame(s32 iTexture, f32 fU0, f32 fV0, f32 fU1, f32 fV1, const Kelvo_Bounding_Rectangle& rxRect);
	// The sequence's index, or all bits set when the 4 slots are taken.
	u32 CreateSequence(u16 uMaxFrames, f32 fFPS);
	bool IsSequenceValid(s32 iSequence) const;

	f32 m_fFPSScale = 1.0f;
	f32 m_fTimeLapse = 0.0f;
	ANIMIMAGE_FRAME m_axFrameInfo[MAX_FRAMES];
	u32 m_uFrameCount = 0;
	ANIMIMAGE_SEQUENCE m_axAnimSequence[MAX_SEQUENCES];
	u32 m_uCurrentFrame = 0;
	u16 m_uAnimMode = MODE_STOPPED;
	s16 m_iPingPongDir = 0;
	u16 m_uStoredRepeatCount = 0;
	u16 m_uCurrentRepeatCount = 0;
	s16 m_iAnimDirection = 1;
	s16 m_iCurrentAnimSequence = -1;

private:
	void Step();
	// One repeat used up (unless repeating for ever); true when none is left.
	bool UseRepeat();
};
