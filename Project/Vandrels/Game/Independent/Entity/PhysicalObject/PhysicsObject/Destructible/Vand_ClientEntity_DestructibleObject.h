#pragma once
// The client half of a destructible object. Least form: the health bars that the entity render
// collects and draws after the opaque entities; none are collected until the game objects come.
class Vand_ClientEntity_DestructibleObject
{
public:
	static void RenderHealthBars() {}
};
