#pragma once
// The client half of the fifth playable character, made from his server half's first client update
// while Halda has set him down. The look control turns his head and his camera sits in it (the
// "tillow_fp_cam" marker); the stick makes him crawl forward or back and turn, the head's turn
// bending the crawl; his body rights itself slowly when it rests tilted, and a jump press on the
// floor hops. He uses objects at once (no use move), cannot fight, switch or start moves, and has no
// HUD. Filed in s_xList (4 buckets) besides the player's list.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Kelvo/Independent/Core/Maths/Kelvo_Euler_3.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Actor/Player/Vand_ClientEntity_Player.h"

class Vand_ClientEntity_Tillow : public Vand_ClientEntity_Player
{
public:
	static constexpr u32 kuHashSize = 4;
	static constexpr u32 kuSkin = 0x7BD141D9;
	// The crawl's four layers, by animation hash: the base, the crawl (played backwards while he
	// crawls back) and the turns to the negative and the positive side; and the use gesture.
	static constexpr u32 kuBaseAnim = 0xCC896D23;
	static constexpr u32 kuCrawlAnim = 0xCC8FBF18;
	static constexpr u32 kuTurnNegativeAnim = 0xD07F366D;
	static constexpr u32 kuTurnPositiveAnim = 0x3FBDF876;
	static constexpr u32 kuUseAnim = 0xFE573258;
	// Speeds: the crawl at full stick (metres a second), the turn at full sideways stick and the
	// head's follow rate (per second), and the self-righting's seed and limit.
	static constexpr f32 kfCrawlSpeed = 4.0f;
	static constexpr f32 kfTurnRate = 2.0f;
	static constexpr f32 kfHeadFollowRate = 2.0f;
	static constexpr f32 kfRestoreSeed = 0.0001f;
	static constexpr f32 kfRestoreLimit = 2.0f;
	// The camera: above the head marker, pitched about its x axis.
	static constexpr f32 kfCameraLift = 0.05f;
	static constexpr f32 kfCameraPitch = -0.15f;
	// The hop on the jump velocity (up is -y).
	static constexpr f32 kfHopSpeed = 3.0f;

	// Named with its server twin's GUID.
	explicit Vand_ClientEntity_Tillow(u32 uGuid);
	~Vand_ClientEntity_Tillow() override;

	// The client-creation row of classification 0x800C: the twin made from its server's first
	// client update.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);

	// A start of the use move triggers the object at once instead; everything else as a player.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The head look, moves, crawl layers, body, command, bubble and posing; no on-model clip, no
	// player dynamics, no friendlies' teleport.
	void Update() override;
	f32 GetHeight() const override { return 0.5f; }
	bool CanCurrentlyUseMoves() const override { return false; }
	// The four crawl layers weighted by the smoothed stick; the use gesture on a use request.
	void UpdateMotionAnims() override;
	// Pitch and twist of the head.
	bool GetHeadEuler(Kelvo_Vector_3& rxEuler) const override;
	// The player's camera, then, owned and with a model, the view from the head marker.
	void UpdateCamera() override;
	// His bounding box; his own body set-up when control comes back to him.
	void UseExternalControlObject(bool bExtControl) override;
	bool IsMeleeing() const override { return false; }
	// He fights no melee, and his owner is the fourth character's while he is set down: her owner's
	// melee variables are hers, so he registers none.
	void AddActivePlayerCommands(u32) override {}
	bool CanSwitch() const override { return false; }
	// The body's own place and orientation, tilt included.
	void UpdateRenderingPosition() override;
	// A fixed point of the screen: his camera is his eyes.
	bool GetThoughtBubbleSourceScreenPosition(Kelvo_Vector_2& rxOutPosition, f32& rfDistanceFromCamera) override;
	// The player's requests, then the head easing towards the look control.
	void UpdateCommandData() override;
	// A hop while the jump button is down; never an in-air jump.
	void UpdateJumpRequest(const Vand_Player_ControlData* pxControlData) override;

	const Kelvo_Vector_3& GetRenderPosition() const { return GetCurrentPosition(); }
	const Kelvo_Matrix_3x3& GetRenderOrientation() const { return GetCurrentOrientation(); }

	// The crawl: the stick bent by the head's turn drives the body forward and turns it; the body
	// rights itself; the hop. Once a frame after the animations.
	void UpdateTillowDynamics();

	static Kelvo_Hashed_List<Vand_ClientEntity_Tillow> s_xList;

	f32 m_fHeadTwist = 0.0f; // radians, left and right
	f32 m_fHeadPitch = 0.0f; // radians, up and down
	bool m_bDoneAnimSetup = false;
	Kelvo_Vector_2 m_xTillowControlDirection = {0.0f, 0.0f}; // smoothed: x turning, y forward
	Kelvo_Euler_3 m_xLastEuler = Kelvo_Euler_3(0.0f, 0.0f, 0.0f);
	Kelvo_Euler_3 m_xRestoreSpeed = Kelvo_Euler_3(0.0f, 0.0f, 0.0f); // pitch (x) and roll (z)
	u32 m_uXRestoreStamp = 0;
	u32 m_uZRestoreStamp = 0;

private:
	// One axis of the self-righting: the angle eased back to level while nothing else turns the body.
	static void Restore(f32& rfAngle, f32 fLastAngle, f32& rfSpeed, u32& ruStamp);
};
