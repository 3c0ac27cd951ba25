// Only here so the precompiled headers have a target to build them.
