#pragma once
// The client twin of a destructible object (classification 0x8006), made from its first client update
// (message 90, Vand_MsgData_Destructible_ClientUpdate): a game physics object's twin filed by GUID in
// its class list, which the players' targeting, Halda's mob order and her HUD look up. It joins the
// list of targets while its server half says players may target it (hidden or not by its mark), burns
// with the fire effect while its server half burns, and shows a health bar 2 m above itself.
//
// Health bars are queued per camera (two at most, eight bars each) while the entities draw, kept in
// ascending order of the object's world Z (the bars with the largest keys fall off a full queue), and
// drawn and emptied once per frame by RenderHealthBars after the entity pass: a half-transparent black
// background and a fill by the share of the initial health, green from 0.75, yellow from 0.25, else
// red. An initial health of 0 shows an empty fill.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/Vand_ClientEntity_PhysicsObject.h"

struct Vand_MsgData_Destructible_ClientUpdate;

class Vand_ClientEntity_DestructibleObject : public Vand_ClientEntity_PhysicsObject
{
public:
	static constexpr u32 kuHashSize = 32;
	static constexpr u16 CLASSIFICATION = 0x8006;
	static constexpr u32 kuFireEffect = 0x8AD419A6u;
	static constexpr u16 kusFireEffectFlags = 15;
	static constexpr u32 kuHealthBarCameras = 2;
	static constexpr u32 kuHealthBarsPerCamera = 8;
	static constexpr u32 kuBarBackground = 0x80000000u;
	static constexpr u32 kuBarGreen = 0xFF00FF00u;
	static constexpr u32 kuBarYellow = 0xFFFFFF00u;
	static constexpr u32 kuBarRed = 0xFFFF0000u;

	// One queued bar: its rectangle in viewport pixels, the share of health it shows and its sort key.
	struct HealthBar
	{
		f32 m_Left, m_Top, m_Width, m_Height;
		f32 m_Health;
		f32 m_ZPos;
	};

	// Takes the pending client GUID; filed in s_xList, neither targetable nor burning.
	Vand_ClientEntity_DestructibleObject();
	// The same with the GUID given.
	explicit Vand_ClientEntity_DestructibleObject(u32 uGuid);
	// The fire effect fades out with the twin.
	~Vand_ClientEntity_DestructibleObject() override;

	// The client-creation row for 0x8006: the twin, handed the message, its model placed.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);

	// Message 90 through ProcessDestructibleUpdate (a payload shorter than the update counts as none
	// and is handled). Hiding (27) and showing (28) keep the target list in step while players may
	// target it; they and every other message then go to the game physics object.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	bool GetIsTargetable() const override { return m_bIsTargetable; }
	// Starts or stops the fire effect, queues the bar of a hidden object that shows it while hidden,
	// then the physics object's update.
	void Update() override;
	// The model, then the bar when it shows one.
	void Render() override;
	// The physics object's update, the target list, then the marks of the payload; an object that
	// starts burning, or is hidden with its bar shown, is updated every frame.
	void ProcessDestructibleUpdate(const Vand_MsgData_Destructible_ClientUpdate& rxData, f32 fServerTime);
	// Queues the bar for each camera (at most two) that sees a point 2 m above the object in front of it.
	void PreRenderHealthBar() const;
	// Draws every queued bar, for each camera the last queued first, and empties the queues.
	static void RenderHealthBars();
	// The fill colour of a share of health.
	static u32 HealthBarColour(f32 fHealth);
	// Files the bar in the camera's queue by its key: before the first bar with a larger key (the last
	// of a full queue falling off), at the end otherwise, dropped when it would come ninth.
	static void InsertHealthBar(u32 uCamera, const HealthBar& rxBar);

	// The live object with the GUID, or null (999 included).
	static Vand_ClientEntity_DestructibleObject* FindEntity(u32 uGuid);

	bool m_bIsTargetable = false;
	u32 m_uMobTargetType = 999; // 999 until the first update
	f32 m_fInitialHealth = 0.0f;
	bool m_bIsOnFire = false;
	bool m_bShowHealthBar = false;
	bool m_bTargetIfHidden = false;
	u32 m_uFlamePFXID = 0; // 0: no fire effect

	static Kelvo_Hashed_List<Vand_ClientEntity_DestructibleObject> s_xList;
	static HealthBar s_xHealthBar[kuHealthBarCameras][kuHealthBarsPerCamera];
	static u32 s_uNumberOfHealthBars[kuHealthBarCameras];

private:
	void KeepUpdating(bool bUpdate);
};
