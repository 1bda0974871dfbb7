#pragma once
// The thought bubble over a playable character's head: a chain of three bubbles, small to large, that
// trails an anchor point on screen, the largest showing one of twelve hint pictures. Each client
// player owns one; every frame the owner asks for it shown or hidden, gives it the anchor and the
// camera distance, and has it drawn. The bubbles and pictures are objects of a layout page, one page
// per local player (1000 the first, any other owner the second), which the bubble moves and resizes;
// the menus draw the page. The objects are looked up by id each time they are used, so a page destroyed
// at a level's end leaves nothing dangling.
#include "Kelvo/Independent/Core/Kelvo_Types.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Vector_2.h"

class Vand_ClientEntity_Player;

struct Vand_Bubble
{
	Kelvo_Vector_2 m_xPosition;		 // lower-left corner, screen pixels
	Kelvo_Vector_2 m_xSize;			 // full size, pixels
	Kelvo_Vector_2 m_xHomeOffset;	 // rest offset from the previous bubble
	f32 m_fHomeOffsetLength;		 // length of the rest offset: the leash
	Kelvo_Vector_2 m_xTransitionSize; // size while enabling or disabling
	bool m_bRender;
};

class Vand_ThoughtBubble
{
public:
	enum Vand_ThoughtBubble_State : u32
	{
		VAND_THOUGHTBUBBLE_ENABLING = 0,
		VAND_THOUGHTBUBBLE_DISABLING = 1,
		VAND_THOUGHTBUBBLE_ENABLED = 2,
		VAND_THOUGHTBUBBLE_DISABLED = 3,
	};
	// An object on the first player's page and its twin on the second's.
	struct HashPair
	{
		u32 m_uHash1, m_uHash2;
	};
	static constexpr u32 kuFirstLocalPlayerGuid = 1000;
	static constexpr u32 kuNumLocalPlayers = 2;
	static constexpr u32 kuNumBubbles = 3;
	static constexpr s32 kiNumPictures = 12;
	static constexpr s32 kiUseHintTexture = 3;
	static constexpr u32 kuEnablingSound = 0xCD04E2A9u;
	static constexpr u32 kuDisablingSound = 0xCCFFE4EEu;

	static const HashPair uTHOUGHTBUBBLES_MENU_ID;
	static const HashPair uTHOUGHTBUBBLES_BUBBLE_IDS[kuNumBubbles];
	static const HashPair uTHOUGHTBUBBLES_IMAGE_IDS[kiNumPictures];
	static s32 s_iBubbleTextureIndices[kuNumLocalPlayers]; // picture index of each local player's bubble
	static s32 s_iBubbleCount[kuNumLocalPlayers];		   // bubbles shown for each local player
	static Kelvo_Vector_2 s_xThoughtBubble_Image_Sizes[kiNumPictures];

	// The four "HUD.ThoughtBubble.*" variables, each player's picture and count from 0.
	static void SetupStatics();

	// Loads the bubbles' layout, opens both players' pages and records the pictures' sizes.
	Vand_ThoughtBubble();
	~Vand_ThoughtBubble();
	Vand_ThoughtBubble(const Vand_ThoughtBubble&) = delete;
	Vand_ThoughtBubble& operator=(const Vand_ThoughtBubble&) = delete;

	// On: a disabled bubble starts enabling (a disabling one finishes first). Off: any bubble not
	// disabled starts disabling.
	void SetRender(bool bRender, const Vand_ClientEntity_Player* pxPlayer);
	// For a distance above 0 the scale becomes 10 / distance; the scale is held in 0 to 1 either way.
	void SetDistanceScale(f32 fDistance);
	// Once a frame with the anchor in screen pixels: advances enabling and disabling and moves the chain.
	void Update(Kelvo_Vector_2 xAnchor, const Vand_ClientEntity_Player* pxPlayer);
	// Places and sizes the player's page objects: the bubbles shown, and the picture in the largest.
	void Render(const Vand_ClientEntity_Player* pxPlayer) const;
	void SetState(Vand_ThoughtBubble_State eState, const Vand_ClientEntity_Player* pxPlayer);
	// The picture of the owner's page: the first player's for 1000, the second's for any other.
	s32 GetBubbleTextureIndex(u32 uOwnerGuid) const;
	void SetBubbleTextureIndex(s32 iIndex, const Vand_ClientEntity_Player* pxPlayer);
	void UpdateBubblePositions(Kelvo_Vector_2 xAnchor);

	// 0 without a player or for the first local player, else 1.
	static u32 PlayerIndex(const Vand_ClientEntity_Player* pxPlayer);

	Vand_ThoughtBubble_State m_eState = VAND_THOUGHTBUBBLE_DISABLED;
	Kelvo_Vector_2 m_xPosition = {0.0f, 0.0f};
	Vand_Bubble* m_pxBubbleChain = nullptr; // kuNumBubbles, 0 at the anchor, 2 the picture bubble
	f32 m_UpdateTimer = 0.0f;				 // since the chain's last homing step
	f32 m_TransitionTimer = 0.0f;			 // in the current enabling or disabling
	f32 m_fDistanceScale = 1.0f;
};
