#pragma once
// The client half of the third playable character, in its least form: the character comes with the
// characters; the radial attack asks it for its saxophone. The calls take the character's actor and
// change nothing yet (Vand_Player_CostumeCalls).
class Vand_ClientEntity_Actor;

class Vand_ClientEntity_Wenn
{
public:
	// The saxophone into the hands (bImmediate: without the hand-over animation), and away again.
	static void AttachSax(Vand_ClientEntity_Actor* pxCharacter, bool bImmediate);
	static void DetachSax(Vand_ClientEntity_Actor* pxCharacter, bool bImmediate);
};
