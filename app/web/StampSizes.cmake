# Writes SITE/page.js from SRC with the byte counts of the site's program and packages in
# place of the "{} /*@SIZES@*/" mark, so that the loading bar knows how much is to come.
#   cmake -DSRC=page.js -DSITE=DIR -P StampSizes.cmake
file(GLOB names RELATIVE ${SITE} ${SITE}/quillomat*.wasm ${SITE}/quillomat*.js ${SITE}/quillomat*.data)
list(SORT names)
set(sizes "")
foreach(name ${names})
  file(SIZE ${SITE}/${name} size)
  if(sizes)
    string(APPEND sizes ", ")
  endif()
  string(APPEND sizes "\"${name}\": ${size}")
endforeach()
file(READ ${SRC} text)
string(REPLACE "{} /*@SIZES@*/" "{${sizes}}" text "${text}")
file(WRITE ${SITE}/page.js.tmp "${text}")
file(RENAME ${SITE}/page.js.tmp ${SITE}/page.js)
