<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="tiles" tilewidth="16" tileheight="16" tilecount="4" columns="4">
 <image source="tiles.png" width="64" height="16"/>
 <tile id="0" type="grass">
  <animation>
   <frame tileid="0" duration="500"/>
   <frame tileid="3" duration="250"/>
  </animation>
 </tile>
 <tile id="1" type="half">
  <objectgroup draworder="index" id="2">
   <object id="1" x="0" y="8" width="16" height="8"/>
  </objectgroup>
 </tile>
 <tile id="2" type="slope">
  <objectgroup draworder="index" id="2">
   <object id="1" x="0" y="16">
    <polygon points="0,0 16,0 16,-16"/>
   </object>
  </objectgroup>
 </tile>
 <tile id="3" type="flower">
  <properties>
   <property name="collider" value="none"/>
  </properties>
 </tile>
</tileset>
