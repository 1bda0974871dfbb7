#pragma once
// The client twin of a pickup (classification 0x8005), made from its first client update (message 90,
// Vand_MsgData_PickupObject_ClientUpdate). It plays the collect sound where the collector stood and
// the landing sound where the twin is, each once with the update that carries it; a pickup that is
// not food and has no collect sound of its own plays the default one when its collection hides it.
// It carries a glow: the refills' own effect kept at the twin, any other kind's attached to bone 0 of
// its shape's animation, stopped while the twin is hidden and started again when it shows. It tells
// a character collecting food which reaching animation to play.
#include "Kelvo/Independent/Core/Kelvo_Hashed_List.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/PhysicsObject/UsableObject/Vand_ClientEntity_UsableObject.h"

class Kelvo_AnimationAttachment_BoneRelativePFX;
struct Vand_MsgData_PickupObject_ClientUpdate;

class Vand_ClientEntity_PickupObject : public Vand_ClientEntity_UsableObject
{
public:
	static constexpr u32 kuHashSize = 4;
	static constexpr u16 CLASSIFICATION = 0x8005;
	// The default collect sound of a pickup that is not food.
	static constexpr u32 kuDefaultCollectSound = 0xCF551676u;
	static constexpr u32 kuSmallPowerEffect = 0xE6B9632Cu;
	static constexpr u32 kuLargePowerEffect = 0xE6B948E5u;
	static constexpr u32 kuGlowEffect = 0x0A54BC49u;
	static constexpr u16 kusPowerEffectFlags = 15;
	static constexpr u16 kusGlowEffectFlags = 0x38F;

	// Takes the pending client GUID.
	Vand_ClientEntity_PickupObject();
	// The same with the GUID given.
	explicit Vand_ClientEntity_PickupObject(u32 uGuid);
	// A refill's effect is destroyed with the twin; an attached glow goes with the shape's animation.
	~Vand_ClientEntity_PickupObject() override;

	// The client-creation row for 0x8005: the twin, handed the message.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);
	// Message 90 through ProcessPickupObjectUpdate (a payload shorter than the update counts as none
	// and is handled); the rest is the usable object's.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	// The usable object's update and the kind, the sounds, the glow and its visibility.
	void ProcessPickupObjectUpdate(const Vand_MsgData_PickupObject_ClientUpdate& rxData, f32 fServerTime);

	// For plain and gummi food: 69 to 72 by whether the pickup is 0.5 m or more above the character
	// and whether it lies to the left of its heading (139 to 142 for Tovik); 0 for other kinds.
	u32 GetUseAnimID(const Vand_ClientEntity_Actor* pxActor) const override;
	bool IsEdible() const override { return m_eType <= 2; }

	// The live twin with the GUID, or null (999 included).
	static Vand_ClientEntity_PickupObject* FindEntity(u32 uGuid);

	u32 m_eType = 0; // VAND_PICKUPS; any value may arrive
	u32 m_uPFXID = 0;
	// The glow's attachment, owned by the shape's animation once linked.
	Kelvo_AnimationAttachment_BoneRelativePFX* m_pxPFXAttach = nullptr;

	static Kelvo_Hashed_List<Vand_ClientEntity_PickupObject> s_xList;

private:
	bool IsPowerRefill() const { return m_eType == 24 || m_eType == 25; }
	// Set by the first update: the update that made the twin hides nothing the player saw.
	bool m_bHadUpdate = false;
	void StartGlow();
};
