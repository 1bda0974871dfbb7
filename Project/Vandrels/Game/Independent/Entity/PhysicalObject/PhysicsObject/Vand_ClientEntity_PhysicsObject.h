#pragma once
// The client twin of a game physics object (classification 7), made from its first client update:
// the game's client physical object and the engine's client physics object over one engine client
// physical object. It applies the 80-byte update (Vand_MsgData_PhysicsObject_ClientUpdate): the
// engine's part, the game's, the shape's opacity and the flag word, whose translucency bit leaves the
// model's outline out while it is see-through (set here, never cleared). Its death makes debris of
// the shape and shows the shape's destroyed variant when there is one; without one the twin goes.
#include "Kelvo/Independent/Entity/PhysicalObject/Kelvo_ClientEntity_PhysicsObject.h"
#include "Project/Vandrels/Game/Independent/Entity/PhysicalObject/Vand_ClientEntity_PhysicalObject.h"

struct Vand_MsgData_PhysicsObject_ClientUpdate;

class Vand_ClientEntity_PhysicsObject : public Vand_ClientEntity_PhysicalObject, public virtual Kelvo_ClientEntity_PhysicsObject
{
public:
	static constexpr u16 CLASSIFICATION = 7;
	static constexpr u32 kuHashSize = 32;
	// The animation's project flag that leaves the outline out while translucent.
	static constexpr u32 kuNoLinesIfTranslucentProjectFlag = 1024;
	// The strength of the debris of a death.
	static constexpr f32 kfDeathFragmentStrength = 0.01f;

	// Takes the pending client GUID.
	Vand_ClientEntity_PhysicsObject();
	// The same with the GUID given (named to the engine's object too by the most derived class).
	explicit Vand_ClientEntity_PhysicsObject(u32 uGuid);
	~Vand_ClientEntity_PhysicsObject() override;

	// The client-creation row for classification 7: the twin, handed the message, its model placed.
	static Kelvo_Entity_Client* Create(const Kelvo_Message* pxMsg);

	// Message 90 through ProcessPhysicsUpdate (a payload shorter than the update counts as none and is
	// handled); others to the engine's physics object, then to the game's physical object.
	bool HandleMessage(const Kelvo_Message* pxMsg) override;
	void Update() override { Kelvo_ClientEntity_PhysicsObject::Update(); }
	void MakeDead() override;
	// The whole update, in order: the engine's part (place included), the game's part, the opacity,
	// the flag word and the outline flag.
	void ProcessPhysicsUpdate(const Vand_MsgData_PhysicsObject_ClientUpdate& rxData, f32 fServerTime);

	// The live twin with the GUID, or null (999 included).
	static Vand_ClientEntity_PhysicsObject* FindObject(u32 uGuid);

	u32 m_uAllVandPhysicsObjectFlags = 0;

	static Kelvo_Hashed_List<Vand_ClientEntity_PhysicsObject> s_xList;
};
