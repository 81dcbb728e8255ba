// How much of the fog colour covers a point at distance d.
float fogamount(float d, float start, float end)
{
  return clamp((d - start) / max(end - start, 0.001), 0.0, 1.0);
}
